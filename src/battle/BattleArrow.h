#pragma once

#include "platform/kernel/Component.h"
#include "platform/kernel/Ref.h"

#include <optional>

namespace platform {
class Animator;
class ParticleEmitter;
class RectTransform;
class Transform;
}  // namespace platform

namespace Vantor {

/// The aiming arrow on the battle canvas: a marker swinging left and right along a bar with the rating
/// bands. Its swing animator drives the marker (the swing state's normalized time gives its local x);
/// disabling that animator freezes it where it is. Stopping it plays the reaction animator's "Perfect" or
/// "Forward" and yields the marker's signed offset from the bar's centre, in canvas reference pixels.
///
/// The swing speed is `ArrowSpeed` times the talent factor, recomputed whenever the arrow is enabled.
class BattleArrow : public platform::ComponentT<BattleArrow> {
public:
    static constexpr const char* kSwingController = "BattleArrowSwing";
    static constexpr const char* kReactionController = "BattleArrowReaction";
    /// Half the marker's travel: beyond the widest rating bound, so the ends are ooops.
    static constexpr float kSwingAmplitude = 420;

    BattleArrow() = default;
    /// Copies the settings; the copy finds its own parts and carries no pending stop.
    BattleArrow(const BattleArrow& other)
        : ComponentT(other),
          ArrowSpeed(other.ArrowSpeed),
          ArrowSpeedCoefficient(other.ArrowSpeedCoefficient) {}

    platform::Ref<platform::RectTransform> mArrow;
    platform::Ref<platform::Animator> mAnimator;
    platform::Ref<platform::Animator> mArrowAnimator;
    platform::Ref<platform::ParticleEmitter> mPerfectParticle;
    float ArrowSpeed = 1;
    float ArrowSpeedCoefficient = 1;

    /// Builds the arrow's widget tree under `canvas` as "BattleArrow" (bar, bands, marker "Arrow" with the
    /// perfect burst) and adds the component.
    static BattleArrow& Build(platform::Transform& canvas);

    /// Freezes the arrow, plays its reaction and returns the signed stop offset.
    float BattleStart();
    /// Restarts the swing for the next battle.
    void ReleaseBattle();

    /// Test lever: the next BattleStart stops the marker at `offset` instead of where it swings.
    void SetNextStop(float offset) { mNextStop = offset; }
    std::optional<float> nextStop() const { return mNextStop; }
    /// Where the marker stands now: its signed offset from the bar's centre, in canvas reference pixels.
    float markerOffset() const { return MarkerX(); }
    /// The swing is running (false once frozen by BattleStart, until ReleaseBattle).
    bool IsSwinging() const;

    /// The marker's offset at swing time `normalized_time` (passes of the swing): a constant-speed
    /// ping-pong from the left end to the right end and back.
    static float SwingOffset(float normalized_time);
    /// 1 - 0.01 per talent level.
    static float SpeedCoefficient(int talent_level);

    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

private:
    float MarkerX() const;
    void SetMarkerX(float x);
    void ApplySwingSpeed();

    std::optional<float> mNextStop;
};

}  // namespace Vantor
