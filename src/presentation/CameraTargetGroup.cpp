/*
 * Turns a list of weighted targets into an aim point and an enclosing radius, and passes the same
 * list to the platform group on this object. Center and BoundingRadius read the targets' current
 * positions on each call and cache nothing, whereas the platform group gets members only through
 * Publish.
 */
#include "presentation/CameraTargetGroup.h"

#include "platform/kernel/GameObject.h"
#include "platform/render/CameraTargetGroup.h"

#include <algorithm>

namespace Vantor {

namespace {

bool Counts(const CameraTarget& member) {
    return member.mTarget && member.mWeight > 0.0f;
}

}  // namespace

bool CameraTargetGroup::HasMembers() const {
    return std::any_of(mTargets.begin(), mTargets.end(), Counts);
}

platform::Vector3 CameraTargetGroup::Center() const {
    platform::Vector3 sum;
    float weight = 0.0f;
    for (const CameraTarget& member : mTargets) {
        if (!Counts(member)) continue;
        sum = sum + member.mTarget->position() * member.mWeight;
        weight += member.mWeight;
    }
    return weight > 0.0f ? sum / weight : transform().position();
}

// Weights shift the centre but do not scale the distances. Weight 1 at x = 0 and weight 3 at x =
// 4, both of radius 1, give centre 3 and radius max(3 + 1, 1 + 1) = 4.
float CameraTargetGroup::BoundingRadius() const {
    const platform::Vector3 center = Center();
    float radius = 0.0f;
    for (const CameraTarget& member : mTargets)
        if (Counts(member))
            radius = std::max(radius, (member.mTarget->position() - center).magnitude() + member.mRadius);
    return radius;
}

void CameraTargetGroup::Publish() {
    platform::CameraTargetGroup* group = mRigGroup.get();
    if (!group) return;
    std::vector<platform::CameraTargetGroup::Target> targets;
    targets.reserve(mTargets.size());
    // Members that Counts rejects are handed over too.
    for (const CameraTarget& member : mTargets)
        targets.push_back({member.mTarget, member.mWeight, member.mRadius});
    group->SetTargets(std::move(targets));
}

void CameraTargetGroup::Awake() {
    platform::GameObject& go = gameObject();
    platform::CameraTargetGroup* group = go.GetComponent<platform::CameraTargetGroup>();
    if (!group) group = &go.AddComponent<platform::CameraTargetGroup>();
    mRigGroup = group;
    // Delivers members added before Awake, when Publish had no group and returned early.
    Publish();
}

}  // namespace Vantor
