#pragma once

#include "platform/kernel/Component.h"
#include "platform/kernel/Ref.h"

namespace platform {
class Animator;
class Text;
class Transform;
}  // namespace platform

namespace Vantor {

class ScalerRoller;

/// The score multiplication shown on the win and lose screens ("X2", "X3" over the battle's gold). Its own
/// animation calls X2ShowUp / X3ShowUp at the reveal and ShowFinish at the end, which hands back to the
/// roller that started it (none when a video started it).
class GamingPanelResultScore : public platform::ComponentT<GamingPanelResultScore> {
public:
    static constexpr const char* kController = "GamingPanelResultScore";

    GamingPanelResultScore() = default;
    /// Copies the settings; the copy finds its own texts and belongs to no roller.
    GamingPanelResultScore(const GamingPanelResultScore& other) : ComponentT(other), mMoney(other.mMoney) {}

    /// Builds the display (inactive animator) under `parent` as "ResultScore" and adds the component.
    static GamingPanelResultScore& Build(platform::Transform& parent);

    platform::Ref<platform::Animator> mAnimator;
    platform::Ref<ScalerRoller> mScalerRoller;
    platform::Ref<platform::Text> mMoneyText;
    platform::Ref<platform::Text> mSaclerText;
    /// The score before multiplication.
    int mMoney = 0;
    platform::Ref<platform::Text> AllyNumberText;
    platform::Ref<platform::Text> EnemyNumberText;

    void Awake() override;
    /// The display starts hidden whenever the HUD comes up; its animation shows it.
    void OnEnable() override;

    /// Animation events.
    void X2ShowUp();
    void X3ShowUp();
    void ShowFinish();
};

}  // namespace Vantor
