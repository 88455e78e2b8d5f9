#include "platform/render/TrailRenderer.h"

#include "platform/kernel/Time.h"
#include "platform/kernel/Transform.h"

namespace platform {

TrailRenderer::TrailRenderer(const TrailRenderer& other)
    : ComponentT(other),
      mTime(other.mTime),
      mStartWidth(other.mStartWidth),
      mEndWidth(other.mEndWidth),
      mStartColor(other.mStartColor),
      mEndColor(other.mEndColor),
      mMinDistance(other.mMinDistance),
      mEmitting(other.mEmitting),
      mAdditive(other.mAdditive) {}

TrailRenderer::~TrailRenderer() {
    EnabledList<TrailRenderer>::Remove(this, mEnabledIndex);
}

void TrailRenderer::SetWidths(float start, float end) {
    mStartWidth = start > 0.0f ? start : 0.0f;
    mEndWidth = end > 0.0f ? end : 0.0f;
}

void TrailRenderer::SetColors(const Color& start, const Color& end) {
    mStartColor = start;
    mEndColor = end;
}

void TrailRenderer::OnEnable() {
    EnabledList<TrailRenderer>::Add(this, mEnabledIndex);
}

void TrailRenderer::OnDisable() {
    EnabledList<TrailRenderer>::Remove(this, mEnabledIndex);
    // A pooled projectile hidden and shown elsewhere must not draw a streak across the field.
    mPoints.clear();
}

void TrailRenderer::LateUpdate() {
    const double now = Time::time();
    while (!mPoints.empty() && now - mPoints.front().time > mTime)
        mPoints.pop_front();
    if (!mEmitting) return;
    const Vector3 p = transform().position();
    if (mPoints.empty() || Vector3::Distance(mPoints.back().position, p) >= mMinDistance)
        mPoints.push_back({p, now});
    else
        mPoints.back().time = now;  // standing still: the head stays fresh
}

}  // namespace platform
