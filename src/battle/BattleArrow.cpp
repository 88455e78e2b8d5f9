/*
 * Builds the aiming arrow's widgets and runs one stop of it per battle. While the swing animator
 * is on, LateUpdate turns its normalized time into the marker's x; BattleStart switches the
 * animator off, reads the x and picks the reaction, and ReleaseBattle switches it on again. The
 * parts are linked by child path, so the names used in Build and the paths looked up in Awake must
 * agree.
 */
#include "battle/BattleArrow.h"

#include "config/ConfigManager.h"
#include "core/AccountConfig.h"
#include "core/UiBuilder.h"
#include "platform/anim/Animator.h"
#include "platform/kernel/GameObject.h"
#include "platform/kernel/Log.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <cmath>
#include <string>
#include <vector>

namespace Vantor {

namespace {

using platform::Color;
using platform::Vector2;

// Used both to name the marker in Build and to find it in Awake. The particle path must stay this
// name plus the "PerfectParticle" given in Build.
constexpr const char* kMarkerPath = "Arrow";
constexpr const char* kParticlePath = "Arrow/PerfectParticle";
/// The bounds the bands are drawn with when no configuration is loaded (the shipped table's values).
const std::vector<float> kDefaultBounds{300, 180, 90, 35};
constexpr float kBarHeight = 56;

// A bound is a distance from the centre, so the width is twice that: 300 gives a band 600 wide,
// from -300 to 300.
platform::Image& Band(platform::Transform& parent, const char* name, float half_width, Color color) {
    platform::Image& band =
        UiBuilder::Image(parent, name, "ui/white", {0.5f, 0.5f}, {0, 0}, {2 * half_width, kBarHeight}, color);
    band.SetRaycastTarget(false);
    return band;
}

}  // namespace

BattleArrow& BattleArrow::Build(platform::Transform& canvas) {
    platform::GameObject& root = UiBuilder::Widget(canvas, "BattleArrow", {0.5f, 0.0f}, {0, 760}, {900, 140});
    root.AddComponent<platform::Animator>().SetController(kSwingController);

    // 2 * 420 + 60 = 900, the width of the root. That leaves 30 beyond each end of the swing,
    // enough for half of the 22 wide marker.
    platform::Image& bar =
        UiBuilder::Image(root.transform(), "Bar", "ui/pill", {0.5f, 0.5f}, {0, 0},
                         {2 * kSwingAmplitude + 60, kBarHeight + 16}, Color::FromRgb(0x2b2f36));
    bar.SetRaycastTarget(false);
    // Widest first, so each narrower band is drawn over the wider one.
    const ConfigManager* config = ConfigManager::mInstance;
    // The fallback serves the drawing only. BattleStart does not use it: without four configured
    // bounds no stop is perfect.
    const std::vector<float>& bounds =
        config && config->mPerfectAngle.size() >= 4 ? config->mPerfectAngle : kDefaultBounds;
    Band(bar.transform(), "Good", bounds[0], Color::FromRgb(0x3f7fbf));
    Band(bar.transform(), "Great", bounds[1], Color::FromRgb(0x46b05a));
    Band(bar.transform(), "Awesome", bounds[2], Color::FromRgb(0xa8d84a));
    Band(bar.transform(), "Perfect", bounds[3], Color::FromRgb(0xf2c230));

    // Starts at the left end, which is also what SwingOffset gives for time 0.
    platform::Image& marker = UiBuilder::Image(root.transform(), kMarkerPath, "ui/white", {0.5f, 0.5f},
                                               {-kSwingAmplitude, 0}, {22, 120}, Color::white());
    marker.SetRaycastTarget(false);
    // The marker has an animator of its own, so its reaction can still play when BattleStart
    // disables the swing animator on the root.
    marker.gameObject().AddComponent<platform::Animator>().SetController(kReactionController);
    platform::GameObject& burst =
        UiBuilder::Widget(marker.transform(), "PerfectParticle", {0.5f, 0.5f}, {0, 0}, {10, 10});
    auto& particle = burst.AddComponent<platform::ParticleEmitter>();
    particle.SetPreset("sparkle");
    particle.SetColor(Color::FromRgb(0xf2c230));
    particle.SetSizeScale(2.0f);

    // Added last, so the animators and children that Awake looks for already exist.
    return root.AddComponent<BattleArrow>();
}

float BattleArrow::SwingOffset(float normalized_time) {
    const float phase = normalized_time - std::floor(normalized_time);
    return kSwingAmplitude * (1.0f - 4.0f * std::fabs(phase - 0.5f));
}

// Level 1 gives 0.99 and level 10 gives 0.9, so a higher talent slows the swing.
float BattleArrow::SpeedCoefficient(int talent_level) {
    return 1.0f - 0.01f * static_cast<float>(talent_level);
}

void BattleArrow::Awake() {
    platform::GameObject& go = gameObject();
    mAnimator = go.GetComponent<platform::Animator>();
    if (platform::Transform* marker = transform().Find(kMarkerPath)) {
        mArrow = &platform::RectTransform::Ensure(marker->gameObject());
        mArrowAnimator = marker->gameObject().GetComponent<platform::Animator>();
    }
    if (platform::Transform* burst = transform().Find(kParticlePath))
        mPerfectParticle = burst->gameObject().GetComponent<platform::ParticleEmitter>();
    // Without a marker the arrow goes on: MarkerX reads 0 and SetMarkerX does nothing.
    if (!mArrow) platform::Log::Error("BattleArrow on '{}' has no marker '{}'", go.name(), kMarkerPath);
}

void BattleArrow::OnEnable() {
    // An older record may lack the talent; the arrow creates it at level 1.
    AccountConfig::AddMissingKey(AccountConfig::kArrowSpeedLevel, AccountConfig::kArrowSpeedDefaultOfArrow);
    // If the key is still absent after the call above, level 1 is assumed.
    const int level = AccountConfig::HasKey(AccountConfig::kArrowSpeedLevel)
                          ? AccountConfig::GetInt(AccountConfig::kArrowSpeedLevel, 1)
                          : 1;
    // Must be set before ApplySwingSpeed, which multiplies it into the animator's speed.
    ArrowSpeedCoefficient = SpeedCoefficient(level);
    ApplySwingSpeed();
}

void BattleArrow::LateUpdate() {
    // The swing animator is the clock of the marker; while it is off the marker stays where it stopped.
    const platform::Animator* swing = mAnimator.get();
    if (swing && swing->isActiveAndEnabled()) SetMarkerX(SwingOffset(swing->normalizedTime()));
}

float BattleArrow::BattleStart() {
    // Disabled first: while the swing runs, LateUpdate would overwrite the marker's place.
    if (platform::Animator* swing = mAnimator.get()) swing->SetEnabled(false);
    // A pending stop is used once, and moves the marker before its x is read, so rating and return
    // value both follow it.
    if (mNextStop) {
        SetMarkerX(*mNextStop);
        mNextStop.reset();
    }
    const float x = MarkerX();
    const ConfigManager* config = ConfigManager::mInstance;
    const bool rated = config && config->mPerfectAngle.size() >= 4;
    if (!rated)
        platform::Log::Error("BattleArrow: the configuration has no four arrow bounds; no perfect stop");
    platform::Animator* reaction = mArrowAnimator.get();
    // Either side of the centre counts, and the bound itself is outside: with a bound of 35, -34.9
    // is perfect and 35 is not. Testing rated first keeps a missing configuration from being read.
    if (rated && std::fabs(x) < config->mPerfectAngle[3]) {
        if (reaction) reaction->SetTrigger("Perfect");
        if (platform::ParticleEmitter* burst = mPerfectParticle.get()) burst->Play();
    } else if (reaction) {
        reaction->SetTrigger("Forward");
    }
    return x;
}

// Undoes BattleStart: LateUpdate moves the marker again once the swing is enabled. The speed is
// set anew, so a change of ArrowSpeed since the last time takes effect here.
void BattleArrow::ReleaseBattle() {
    if (platform::Animator* swing = mAnimator.get()) swing->SetEnabled(true);
    ApplySwingSpeed();
    if (platform::Animator* reaction = mArrowAnimator.get()) reaction->SetTrigger("Reset");
}

bool BattleArrow::IsSwinging() const {
    const platform::Animator* swing = mAnimator.get();
    return swing && swing->isActiveAndEnabled();
}

void BattleArrow::ApplySwingSpeed() {
    if (platform::Animator* swing = mAnimator.get()) swing->SetSpeed(ArrowSpeed * ArrowSpeedCoefficient);
}

float BattleArrow::MarkerX() const {
    const platform::RectTransform* marker = mArrow.get();
    return marker ? marker->transform().localPosition().x : 0.0f;
}

// Changes x alone; y and z keep their present values.
void BattleArrow::SetMarkerX(float x) {
    platform::RectTransform* marker = mArrow.get();
    if (!marker) return;
    platform::Vector3 p = marker->transform().localPosition();
    p.x = x;
    marker->transform().SetLocalPosition(p);
}

}  // namespace Vantor
