#pragma once

#include "battle/ArrowResult.h"
#include "core/BasePanel.h"
#include "platform/kernel/Ref.h"
#include "platform/kernel/Routine.h"

#include <nlohmann/json_fwd.hpp>

#include <string>

namespace platform {
class Animator;
class GameObject;
class HorizontalLayoutGroup;
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace platform

namespace Vantor {

class GamingPanelResultScore;

/// The overlay of a running battle: the launch rating banner, the battle's gold score with the level, both
/// sides' living unit counts with a tug-of-war bar, the boss health bar, the fleeing bonus enemy's
/// countdown and the back button that abandons the battle. It only displays: the numbers come from the
/// battle table and the roster's team lists. Its child, the result score display, shows the score's
/// multiplication on the result screens.
///
/// Shown by the start button (ShowPanel), hidden by the transition to the next battle (HidePanel); it stays
/// up under the result screens, which hide its back button. Built by Build; the component finds its parts
/// by name at Awake.
class GamingPanel : public platform::ComponentT<GamingPanel, BasePanel> {
public:
    /// Animation ids: the score pulse, and the banner's hiding.
    static constexpr const char* kAddScoreId = "GamingPanel_AddScore";
    static constexpr const char* kArrowResultId = "GamingPanel_ArrowResult";
    static constexpr float kArrowResultSeconds = 1.5f;
    /// The score pulse: up to this scale and back, each half this long.
    static constexpr float kPulseScale = 1.2f;
    static constexpr float kPulseHalfSeconds = 0.1f;
    /// The layout group stays enabled this long after a change.
    static constexpr float kLayoutSeconds = 0.05f;
    static constexpr int kRunAwaySeconds = 30;
    /// The marker's x beyond the bar's share (reference pixels).
    static constexpr float kVsIconOffset = 30;

    GamingPanel() = default;
    /// The copy finds its own parts.
    GamingPanel(const GamingPanel& other) : ComponentT(other) {}

    /// Builds the HUD (hidden) under `canvas` as "GamingPanel", with the result score display, and adds the
    /// component.
    static GamingPanel& Build(platform::Transform& canvas);

    platform::Ref<platform::Animator> mArrowResultAnimator;
    platform::Ref<platform::Text> mArrowResultText;
    platform::Ref<platform::Text> mMoneyText;
    platform::Ref<platform::Transform> mMoneyTextTran;
    platform::Ref<platform::HorizontalLayoutGroup> mHorizontalLayoutGroup;
    platform::Ref<platform::Text> mLevelText;
    platform::Ref<platform::Text> mAllyText;
    platform::Ref<platform::Text> mEnemyText;
    platform::Ref<platform::GameObject> mVsNumberRoot;
    platform::Ref<platform::GameObject> mBlockNumberRoot;
    platform::Ref<platform::Image> mVsNumberBar;
    platform::Ref<platform::RectTransform> BarL;
    platform::Ref<platform::RectTransform> BarR;
    platform::Ref<platform::RectTransform> mVsIcon;
    platform::Ref<platform::GameObject> mBossHpRoot;
    platform::Ref<platform::Image> mBossHpBar;
    platform::Ref<platform::Text> mBossHpText;
    platform::Ref<platform::Animator> mBossHpAnimator;
    platform::Ref<platform::GameObject> mBackButton;
    platform::Ref<platform::Text> RunAwayTime;
    /// Seconds left on the fleeing countdown; 0 when none runs.
    int mRunAwayTime = 0;
    platform::Ref<GamingPanelResultScore> mGamingPanelResultScore;

    void Awake() override;
    void OnDestroy() override;
    /// Recounts the units once a frame, before drawing, if any died since the last count.
    void LateUpdate() override;

    /// The battle starts: shows the HUD with its back button, resets the result score display and
    /// refreshes the score, level, boss bar and unit counts. Leftovers of the last battle are cleared.
    void ShowPanel() override;
    /// The battle is left: stops the countdown and the pulses, then hides.
    void HidePanel() override;

    /// Shows the banner with the rating's text and hides it 1.5 s later.
    void ShowArrowResult(ArrowResult result);
    void HideArrowResult();
    /// Score and level texts from the battle table.
    void UpdateInfo();
    /// Pulses the score and shows the battle table's score (the amount itself is not used).
    void AddScore(int money);
    /// Recounts the living units of both sides.
    void UpdateAllBlockText();
    /// A unit died: the counts are redone at this frame's late update (or when the state is read), once
    /// for all the deaths of the frame.
    void NoteUnitCountsChanged() { mUnitCountsStale = true; }
    /// The tug-of-war bar; both groups hide when a side has no unit left.
    void UpdateVsNumber(int ally, int enemy);
    /// The boss bar over every registered boss; hidden when there is none.
    void UpdateBossHp();
    /// A hit on a boss: the bar follows and fires "Damage".
    void BossTakeDamage();
    /// Starts the fleeing countdown (30 s); when it runs out every enemy unit runs away.
    void SetRunAwayTime();
    /// Abandons the battle: nothing is recorded and the same level is built again.
    void OnClickBack();
    /// A rewarded video on a result screen: twice the score is paid on top and the score shows tripled.
    void VideoPlaySuccess();

    /// The hub's HUD (`MainUI::mInstance->mGamingPanel`); nullptr without a hub or HUD, as in battle-only
    /// scenes.
    static GamingPanel* Current();
    /// The banner text of a rating ("Perfect" for anything above perfect).
    static const char* ArrowResultText(ArrowResult result);
    /// "current/total", each truncated towards zero.
    static std::string BossHpText(float current, float total);
    /// What the HUD shows, for the console's `state` (null without a hub or HUD).
    static nlohmann::ordered_json DescribeState();

private:
    platform::Routine RunAwayCountdown();
    void StopRunAwayCountdown();
    /// Enables the layout group and disables it again shortly after.
    void PulseLayoutGroup();
    void SetLayoutEnabled(bool enabled);

    float mBossHpTotal = 0;
    float mBossHpCurrent = 0;
    platform::RoutineId mRunAwayRoutine = 0;
    /// Some unit died since the last count.
    bool mUnitCountsStale = false;
};

}  // namespace Vantor
