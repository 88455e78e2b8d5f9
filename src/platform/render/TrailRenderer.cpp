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

void TrailRenderer::SetTime(float seconds) {
    Trim();  // what ran out under the old time stays gone
    mTime = seconds < 0.01f ? 0.01f : seconds;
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

void TrailRenderer::Trim() const {
    while (!mPoints.empty() && mSampledAt - mPoints.front().time > mTime)
        mPoints.pop_front();
}

void TrailRenderer::LateUpdate() {
    const double now = Time::time();
    mSampledAt = now;
    if (!mEmitting) {
        Trim();
        return;
    }
    const Vector3 p = transform().position();
    // A head that ran out means every point did: the trail starts afresh, as with no points at all.
    const bool afresh = mPoints.empty() || now - mHeadTime > mTime;
    if (afresh || Vector3::Distance(mHead, p) >= mMinDistance) {
        mPoints.push_back({p, now});
        mHead = p;
    } else {
        mPoints.back().time = now;  // standing still: the head stays fresh
    }
    mHeadTime = now;
    if (mPoints.size() > mTrimAt) {
        Trim();
        mTrimAt = 2 * mPoints.size() + 16;
    }
}

}  // namespace platform
