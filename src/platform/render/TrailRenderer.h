#pragma once

#include "platform/kernel/Color.h"
#include "platform/kernel/Component.h"
#include "platform/kernel/Vector3.h"
#include "platform/render/EnabledList.h"

#include <deque>

namespace platform {

/// A fading ribbon behind a moving object (a projectile's faint trail). It records where its object was
/// over the last `time` seconds of game time (sampled after every LateUpdate step it moved far enough);
/// the renderer draws the ribbon from those points, widest and most opaque at the object.
///
/// A frame's sampling reads only the head it keeps beside it: points that ran out are dropped in batches,
/// and whenever the points are read, so reading old points every frame costs no cache misses.
class TrailRenderer : public ComponentT<TrailRenderer> {
public:
    struct Point {
        Vector3 position;
        double time = 0.0;
    };

    TrailRenderer() = default;
    /// Copies the settings, not the recorded points.
    TrailRenderer(const TrailRenderer& other);
    ~TrailRenderer() override;

    /// Seconds a point stays (at least 0.01).
    float time() const { return mTime; }
    void SetTime(float seconds);
    float startWidth() const { return mStartWidth; }
    float endWidth() const { return mEndWidth; }
    void SetWidths(float start, float end);
    Color startColor() const { return mStartColor; }
    Color endColor() const { return mEndColor; }
    void SetColors(const Color& start, const Color& end);
    /// A new point is recorded once the object moved this far from the last one (metres).
    float minVertexDistance() const { return mMinDistance; }
    void SetMinVertexDistance(float metres) { mMinDistance = metres > 0.0f ? metres : 0.0f; }
    /// While false no point is added (old ones still fade).
    bool emitting() const { return mEmitting; }
    void SetEmitting(bool emitting) { mEmitting = emitting; }
    bool additive() const { return mAdditive; }
    void SetAdditive(bool additive) { mAdditive = additive; }

    /// Drops every point (a pooled projectile relaunched from elsewhere).
    void Clear() { mPoints.clear(); }
    /// The recorded points still alive at the last LateUpdate, oldest first.
    const std::deque<Point>& points() const {
        Trim();
        return mPoints;
    }

    static const std::vector<TrailRenderer*>& Enabled() { return EnabledList<TrailRenderer>::Items(); }

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    friend class EnabledList<TrailRenderer>;

    /// Drops the points that had run out at the last LateUpdate (times rise towards the head).
    void Trim() const;

    float mTime = 0.25f;
    float mStartWidth = 0.12f;
    float mEndWidth = 0.0f;
    Color mStartColor{1.0f, 0.96f, 0.85f, 0.55f};
    Color mEndColor{1.0f, 0.96f, 0.85f, 0.0f};
    float mMinDistance = 0.05f;
    bool mEmitting = true;
    bool mAdditive = false;
    /// Points that ran out may linger until the next trim; every reader goes through Trim.
    mutable std::deque<Point> mPoints;
    /// Copies of the head point (the newest), valid while there are points.
    Vector3 mHead;
    double mHeadTime = 0.0;
    /// Game time of the last LateUpdate, which the lazy trims go by.
    double mSampledAt = 0.0;
    /// The next LateUpdate trims once there are more points than this.
    size_t mTrimAt = 0;
    int mEnabledIndex = -1;
};

}  // namespace platform
