/*
 * Computes the centre and extent of a weighted set of targets from their present positions,
 * caching nothing. Counts is the one membership test that HasMembers, Center and BoundingRadius
 * share, so they agree on who is in.
 */
#include "platform/render/CameraTargetGroup.h"

#include "platform/kernel/Transform.h"

#include <algorithm>

namespace platform {
namespace {

bool Counts(const CameraTargetGroup::Target& t) {
    return t.transform && t.weight > 0.0f;
}

}  // namespace

void CameraTargetGroup::AddTarget(Transform& transform, float weight, float radius) {
    mTargets.push_back({Ref<Transform>(&transform), weight, radius});
}

bool CameraTargetGroup::HasMembers() const {
    return std::any_of(mTargets.begin(), mTargets.end(), Counts);
}

Vector3 CameraTargetGroup::Center() const {
    Vector3 sum;
    float weight = 0.0f;
    for (const Target& t : mTargets) {
        if (!Counts(t)) continue;
        // Weights 1 and 3 at x = 0 and x = 8 give 24 / 4 = 6.
        sum += t.transform->position() * t.weight;
        weight += t.weight;
    }
    return weight > 0.0f ? sum / weight : transform().position();
}

float CameraTargetGroup::BoundingRadius() const {
    const Vector3 center = Center();
    float radius = 0.0f;
    // Weight only decides membership here; it does not scale the distance.
    for (const Target& t : mTargets)
        if (Counts(t))
            radius = std::max(radius, Vector3::Distance(t.transform->position(), center) + t.radius);
    return radius;
}

}  // namespace platform
