#include "presentation/CameraTargetGroup.h"

#include "platform/kernel/GameObject.h"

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

float CameraTargetGroup::BoundingRadius() const {
    const platform::Vector3 center = Center();
    float radius = 0.0f;
    for (const CameraTarget& member : mTargets)
        if (Counts(member))
            radius = std::max(radius, (member.mTarget->position() - center).magnitude() + member.mRadius);
    return radius;
}

}  // namespace Vantor
