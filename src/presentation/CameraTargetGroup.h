#pragma once

#include "platform/kernel/Component.h"
#include "platform/kernel/Ref.h"
#include "platform/kernel/Vector3.h"
#include "platform/render/CameraTargetGroup.h"

#include <vector>

namespace platform {
class Transform;
}  // namespace platform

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
///
/// The camera rig frames a platform CameraTargetGroup on the same object (added at Awake when there is
/// none); Publish hands it the members. The game keeps its own list so that its rules read as they are
/// written, and publishes after every change.
class CameraTargetGroup : public platform::ComponentT<CameraTargetGroup> {
public:
    CameraTargetGroup() = default;
    /// Copies nothing of the members: they point at objects of the source's scene.
    CameraTargetGroup(const CameraTargetGroup& other) : ComponentT(other) {}

    std::vector<CameraTarget> mTargets;

    /// The group the camera rig frames (null before Awake).
    platform::CameraTargetGroup* rigGroup() const { return mRigGroup.get(); }
    /// Copies the members to the rig's group.
    void Publish();

    /// True when at least one member counts.
    bool HasMembers() const;
    /// The weighted centre of the members; the group's own position when none counts.
    platform::Vector3 Center() const;
    /// The radius of the sphere around Center() that holds every member's sphere; 0 when none counts.
    float BoundingRadius() const;

    void Awake() override;

private:
    platform::Ref<platform::CameraTargetGroup> mRigGroup;
};

}  // namespace Vantor
