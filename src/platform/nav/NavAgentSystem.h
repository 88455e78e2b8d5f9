#pragma once

#include "platform/kernel/FrameSystem.h"

#include <vector>

namespace platform {

class NavMeshAgent;

/// Runs the enabled agents (engine-internal): once a frame after Update each agent follows its path and
/// picks a velocity; before every physics step the agents that drive bodies set them. Agents run in the
/// order they were enabled. Engine::Reset drops them and the nav mesh.
class NavAgentSystem final : public FrameSystem {
public:
    static NavAgentSystem& Get();

    void Add(NavMeshAgent& agent);
    void Remove(NavMeshAgent& agent);
    int agentCount() const { return mCount; }

    void PostUpdate() override;
    void FixedStep(float step) override;
    void OnEngineReset() override;
    /// Before the physics world (100), so that the velocities are in place for its step.
    int Order() const override { return 50; }

private:
    NavAgentSystem() = default;
    void Compact();
    std::vector<NavMeshAgent*> mAgents;  // null = removed, compacted at the next frame
    int mCount = 0;
    bool mHoles = false;
};

}  // namespace platform
