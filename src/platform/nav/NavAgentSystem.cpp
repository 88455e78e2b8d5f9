#include "platform/nav/NavAgentSystem.h"

#include "platform/kernel/Engine.h"
#include "platform/kernel/Time.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"

#include <algorithm>

namespace platform {

NavAgentSystem& NavAgentSystem::Get() {
    // Never destroyed: agents may be torn down after it at exit.
    static NavAgentSystem* system = [] {
        auto* s = new NavAgentSystem();
        Engine::AddSystem(s);
        return s;
    }();
    return *system;
}

void NavAgentSystem::Add(NavMeshAgent& agent) {
    if (agent.mSlot >= 0) return;
    agent.mSlot = static_cast<int>(mAgents.size());
    mAgents.push_back(&agent);
    ++mCount;
}

void NavAgentSystem::Remove(NavMeshAgent& agent) {
    if (agent.mSlot < 0) return;
    mAgents[static_cast<size_t>(agent.mSlot)] = nullptr;
    agent.mSlot = -1;
    mHoles = true;
    --mCount;
}

void NavAgentSystem::Compact() {
    if (!mHoles) return;
    std::erase(mAgents, nullptr);
    for (size_t i = 0; i < mAgents.size(); ++i)
        mAgents[i]->mSlot = static_cast<int>(i);
    mHoles = false;
}

void NavAgentSystem::PostUpdate() {
    Compact();
    const float dt = Time::deltaTime();
    // Indexed, and re-checked: an agent may be switched off by what another one does.
    for (size_t i = 0; i < mAgents.size(); ++i)
        if (NavMeshAgent* a = mAgents[i]) a->Steer(dt);
}

void NavAgentSystem::FixedStep(float step) {
    for (size_t i = 0; i < mAgents.size(); ++i)
        if (NavMeshAgent* a = mAgents[i]) a->Drive(step);
}

void NavAgentSystem::OnEngineReset() {
    // The agents' components are gone already.
    mAgents.clear();
    mCount = 0;
    mHoles = false;
    NavMesh::Clear();
}

}  // namespace platform
