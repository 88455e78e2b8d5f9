#pragma once

#include "platform/kernel/Component.h"
#include "platform/kernel/Ref.h"
#include "platform/kernel/Vector3.h"

#include <vector>

namespace platform {

class Transform;

/// A weighted set of points a camera rig keeps in view: it aims at their weighted centre and frames every
/// member's sphere. Members whose object is gone or whose weight is not positive are left out; both values
/// are computed from where the members stand now.
class CameraTargetGroup : public ComponentT<CameraTargetGroup> {
public:
    struct Target {
        Ref<Transform> transform;
        /// How strongly the member pulls the aim.
        float weight = 1.0f;
        /// Room it needs around it (metres).
        float radius = 0.0f;
    };

    CameraTargetGroup() = default;
    /// Copies nothing of the members: they point into the source's scene.
    CameraTargetGroup(const CameraTargetGroup& other) : ComponentT(other) {}

    const std::vector<Target>& targets() const { return mTargets; }
    std::vector<Target>& targets() { return mTargets; }
    void SetTargets(std::vector<Target> targets) { mTargets = std::move(targets); }
    void AddTarget(Transform& transform, float weight = 1.0f, float radius = 0.0f);
    void Clear() { mTargets.clear(); }

    /// At least one member counts.
    bool HasMembers() const;
    /// The weighted centre of the members; the group's own position when none counts.
    Vector3 Center() const;
    /// Radius around Center() holding every member's sphere; 0 when none counts.
    float BoundingRadius() const;

private:
    std::vector<Target> mTargets;
};

}  // namespace platform
