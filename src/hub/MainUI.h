#pragma once

#include "platform/kernel/Component.h"
#include "platform/kernel/Object.h"
#include "platform/kernel/Ref.h"
#include "platform/kernel/Routine.h"

#include <string>

namespace platform {
class Animator;
class Camera;
class Canvas;
}  // namespace platform

namespace Vantor {

class BattleLosePanel;
class BattleWinBossPanel;
class BattleWinPanel;
class CoursePanel;
class DailyPanel;
class GamingPanel;
class Get3TeamPanel;
class GetSynthesisPanel;
class GetTeamPanel;
class GoldPanel;
class LevelUpSix;
class MainPanel;
class RateGamePanel;
class SaveNoticePanel;
class SettingPanel;
class ShopPanel;
class StageInfoPanel;
class TalentPanel;
class UnlockTeamPanel;
class VIPPanel;
class WeekPanel;

/// How a battle ended, as the hub reported it (kept for the console until the next battle starts).
struct BattleOutcome {
    bool mFinished = false;
    bool mIsWin = false;
    bool mIsBossLevel = false;
    /// Surviving units of the side that won (win) or of the enemy (loss) over that side's count at the start.
    float mRatio = 0;
    std::string mHeadline;
};

/// The controller of the main scene. It holds every panel, finishes the boot (loads the battle stage and
/// builds the first battle), decides what a battle's end opens, runs the transition from one battle to the
/// next, and the checks between battles (daily gift, unlocks, tutorial, boss reward team, the weekly
/// level-six team). One instance, `mInstance`, from Awake to OnDestroy.
///
/// Panels whose classes come with later issues stay empty here; every use tests them, as the game does for
/// panels that may be missing.
class MainUI : public platform::ComponentT<MainUI> {
public:
    enum class FrameRateType { game = 0, ui = 1, ads = 2, main_ui = 3 };

    static MainUI* mInstance;
    static constexpr const char* kLoadGameScene = "Scenes/LoadGame";
    static constexpr const char* kStageBattleScene = "Stage_Battle";
    /// Animation id of the transition between battles.
    static constexpr const char* kNextBattleId = "MainUI_NextBattle";
    static constexpr int kFrameRate = 30;
    /// Gold the permanent benefits add at every start.
    static constexpr int kStartGold = 10000;
    /// The weekly team: kind 1 at level 6.
    static constexpr int kWeeklyTeamID = 106;
    static constexpr int kWeeklyDays = 7;
    /// `mUnlockTeamID` of the second chapter's unlock.
    static constexpr int kUnlockChapter2ID = 10000;

    MainUI() = default;
    /// Copies the settings; the copy holds no panel.
    MainUI(const MainUI& other);

    platform::Ref<platform::Camera> mMainUICamera;
    platform::Ref<platform::Canvas> mMainUICanvas;
    platform::Ref<GoldPanel> mGoldPanel;
    platform::Ref<MainPanel> mMainPanel;
    platform::Ref<SettingPanel> mSettingPanel;
    platform::Ref<ShopPanel> mShopPanel;
    platform::Ref<GamingPanel> mGamingPanel;
    platform::Ref<GetTeamPanel> mGetTeamPanel;
    platform::Ref<GetTeamPanel> mGetGoldPanel;
    platform::Ref<BattleWinPanel> mBattleWinPanel;
    platform::Ref<BattleLosePanel> mBattleLosePanel;
    platform::Ref<BattleWinBossPanel> mBattleWinBossPanel;
    platform::Ref<DailyPanel> mDailyPanel;
    platform::Ref<WeekPanel> mWeekPanel;
    platform::Ref<Get3TeamPanel> mGet3TeamPanel;
    platform::Ref<GetSynthesisPanel> mGetSynthesisPanel;
    platform::Ref<UnlockTeamPanel> mUnlockTeamPanel;
    platform::Ref<CoursePanel> mCoursePanel;
    platform::Ref<RateGamePanel> mRateGamePanel;
    platform::Ref<StageInfoPanel> mStageInfoPanel;
    platform::Ref<LevelUpSix> mLevelUpSix;
    platform::Ref<VIPPanel> mVIPPanel;
    platform::Ref<TalentPanel> mTalentPanel;
    /// The notice shown once when the boot recovered or replaced a damaged record.
    platform::Ref<SaveNoticePanel> mSaveNoticePanel;
    platform::Ref<platform::Animator> GetGoldAnimation;
    bool mIsUnlockTeam = false;
    int mUnlockTeamID = 0;
    /// Team won from the boss roller, waiting to be placed; -1 = none.
    int mBossWinTeam = -1;

    /// The last battle's end as reported (the result screens show it once they exist).
    BattleOutcome mLastOutcome;

    /// Whether a panel reference is set and alive, also for panel classes this module does not know.
    template <class T>
    static bool Exists(const platform::Ref<T>& ref) {
        return platform::Object::Resolve(ref.handle()) != nullptr;
    }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    /// True once the start-up routine has finished: the loading screen is hidden and the hub takes input.
    bool IsBootDone() const { return mBootDone; }
    /// No panel of the main canvas is in the middle of its show or hide animation (their buttons stand
    /// still).
    bool IsSettled() const;
    /// True while the transition between battles runs.
    bool IsInTransition() const;

    /// Opens the win or lose screen for a battle's end (the second flag is not consulted).
    void BattleFinish(bool is_enemy_all_death, bool is_player_all_death);
    /// Tears the battle down and builds the next one (the argument is not used).
    void NextBattle(int chapter_index = -1);
    /// An enemy team has registered: the main panel shows the new counts.
    void BuildBattleFinish();
    /// The daily gift: once per calendar day, gold on an odd minute, a two-card team offer on an even one.
    void CheckDailyClaim();
    /// The gold gift's amounts (0.1 s after the gold panel opened).
    void GetClaimTimeGola();
    /// Announces a pending unlock.
    void CheckUnlock();
    /// The tutorial steps.
    void CheckCource();
    /// The level-2 tutorial camera and its end.
    void PlayJc2();
    void ShotPlayJc2();
    /// Vertical sync off and 30 frames per second, for every type.
    void SetTargetFrameRate(FrameRateType frame_type);
    /// Places a boss reward team.
    void CheckBossWinTeam();
    /// The permanent benefits of every start: the speed switch on, 10000 gold, the weekly level-six team.
    void GetVIPSuccess(bool isVIPOK = false);
    /// The weekly level-six team: granted on the first start, then offered when more than 7 days have passed.
    void CheckVIPLevel6Bot();
    /// Grants team 106 through the reveal panel and stamps the time.
    void RewardVIPLevel6Bot();

    /// The headline of a won battle for ratio `r` of surviving player units.
    static const char* WinHeadline(float r, bool is_boss_level);
    /// The headline of a lost battle for ratio `r` of surviving enemy units.
    static const char* LoseHeadline(float r);

    platform::Routine LoadMainUIFinish();

private:
    /// Releases the battle (the battle manager's release, part by part, while that manager does not exist).
    void ReleaseBattle();
    /// Step 7 and 8 of the transition: builds the next battle and runs the checks.
    void BuildNextBattle();
    void ShowSaveNotice();

    bool mBootDone = false;
};

}  // namespace Vantor
