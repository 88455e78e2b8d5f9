#pragma once

#include "platform/kernel/Component.h"
#include "platform/kernel/Ref.h"
#include "platform/kernel/Vector3.h"

#include <vector>

namespace platform {
class Transform;
}

namespace Vantor {

/// One member of a camera target group: a point to keep in view, how strongly it pulls the aim, and how
/// much room it needs around it (metres).
struct CameraTarget {
    platform::Ref<platform::Transform> mTarget;
    float mWeight = 1.0f;
    float mRadius = 0.0f;
};

/// A weighted set of targets that a camera rig aims at and frames: the aim is the weighted centre of the
/// members, the framing holds every member's sphere. Both are computed on demand from where the members
/// stand now; members whose object is gone or whose weight is not positive are left out.
class CameraTargetGroup : public platform::ComponentT<CameraTargetGroup> {
public:
    CameraTargetGroup() = default;
    /// Copies nothing of the members: they point at objects of the source's scene.
    CameraTargetGroup(const CameraTargetGroup& other) : ComponentT(other) {}

    std::vector<CameraTarget> mTargets;

    /// True when at least one member counts.
    bool HasMembers() const;
    /// The weighted centre of the members; the group's own position when none counts.
    platform::Vector3 Center() const;
    /// The radius of the sphere around Center() that holds every member's sphere; 0 when none counts.
    float BoundingRadius() const;
};

}  // namespace Vantor
