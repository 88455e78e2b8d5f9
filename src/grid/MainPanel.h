#pragma once

#include "core/BasePanel.h"
#include "platform/kernel/Ref.h"
#include "platform/kernel/Vector2.h"

#include <functional>
#include <string>
#include <vector>

namespace platform {
class Animator;
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace platform

namespace Vantor {

class MainPanelVideoItem;
class RobotTeam;

/// A drop area on the main panel: a rectangle and what happens when a team is released inside it (nothing,
/// in this game).
struct GridFunctionItem {
    platform::Ref<platform::RectTransform> mRect;
    std::function<void(RobotTeam&)> mOnRelease;
};

/// The screen layer over the merge grid between battles: gold and level, both sides' unit counts, the start
/// button, the speed switch, the entries to the gold packs, shop, talents, settings and level six, and the
/// two buy items. One instance, `mInstance`, from Awake to OnDestroy.
///
/// Its widget tree is made by Build; the component finds its parts by name at Awake.
class MainPanel : public platform::ComponentT<MainPanel, BasePanel> {
public:
    static MainPanel* mInstance;
    /// Seconds of a speed bonus.
    static constexpr int kSpeedBonusSeconds = 120;
    /// Game speed of a battle with the speed switch on.
    static constexpr float kFastSpeed = 1.6f;
    /// Seconds between two nudges of the level-six button.
    static constexpr float kSixNudgeSeconds = 5;
    /// The banner space moves this far down: the game shows no banner.
    static constexpr float kNoBannerOffset = 50;

    MainPanel() = default;
    /// Copies the settings; the copy finds its own parts.
    MainPanel(const MainPanel& other);

    /// Builds the panel's widget tree under `canvas` as "MainPanel", with its two buy items, and adds the
    /// component.
    static MainPanel& Build(platform::Transform& canvas);

    std::vector<platform::Ref<MainPanelVideoItem>> mMainPanelVideoItemList;
    platform::Ref<platform::Text> mGoldText;
    platform::Ref<platform::Text> mLevelText;
    platform::Ref<platform::Text> mEnemyText;
    platform::Ref<platform::Text> mAllyText;
    platform::Ref<platform::GameObject> mGoldArea;
    platform::Ref<platform::GameObject> mBlockNumber;
    platform::Ref<platform::GameObject> mShopBut;
    platform::Ref<platform::GameObject> mTalentBut;
    platform::Ref<platform::GameObject> mSettingBut;
    platform::Ref<platform::GameObject> mDrawCard;
    platform::Ref<platform::GameObject> mDrawIcon;
    platform::Ref<platform::GameObject> mBannerSpace;
    platform::Ref<platform::GameObject> StartBut;
    platform::Ref<platform::GameObject> BattleBuilderImage;
    platform::Ref<platform::GameObject> HandTeach;
    platform::Ref<platform::Animator> mHandAnimator;
    platform::Ref<platform::GameObject> m2XSpeed;
    platform::Ref<platform::Image> mSpeedSwitchImage;
    platform::Ref<platform::GameObject> m2XSpeed_Video;
    platform::Ref<platform::Text> m2XSpeedText;
    platform::Ref<platform::GameObject> mUnLockSixBtn;
    platform::Ref<platform::Animator> mLevelUpSixAni;
    /// The perfect-launch offer's button (rewarded videos); absent until that offer exists.
    platform::Ref<platform::GameObject> mPrefectBtn;
    std::string mSpeed1xSprite = "ui/speed_1x";
    std::string mSpeed2xSprite = "ui/speed_2x";
    std::vector<GridFunctionItem> mGridFunctionItemList;

    bool mIs2XSpeed = false;
    bool mIsCountdown = false;
    int second = kSpeedBonusSeconds;
    float totalTime = 0;
    float mSixBtnTime = kSixNudgeSeconds;
    int mEnemyNumber = 0;
    int mAllyTextNumber = 0;
    int mMainPanelItemVideoCount = 0;
    /// The permanent benefits switched the speed on for good: a bonus that runs out leaves the switch alone.
    bool mIsPermanentSpeed = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    /// Refreshes the buy items, gold, level, counts and side buttons, and sets the game speed back to 1.
    void UpdatePanelInfo();
    /// Starts the battle.
    void OnClickStart();
    void OnClickSetting();
    void OnClickGold();
    void OnClickShop();
    void OpenLevelUpSixPanel();
    void OpenTalentPanel();
    /// Asks for the speed bonus video (rewarded videos); nothing while no video service exists.
    void SpeedVideo();
    /// Grants the speed bonus: 120 seconds of battles at 1.6, stamped in the record.
    void VideoSpeedX2Success();
    /// Toggles the speed switch.
    void SwitchSpeed();
    /// The speed bonus countdown (the main controller calls it every frame).
    void Check2XSpeed();
    /// The perfect-launch offer (rewarded videos); `PrefectBtn` also sets the speed switch.
    void PrefectBtn();
    void PrefectPause();
    /// The level-2 tutorial pointer at the start button.
    void mBeginners();
    /// The level-3 tutorial pointer at the grid (until the first merge).
    void mBeginNers2();
    /// The permanent speed switch: video button and countdown hidden, switch shown and on.
    void ApplyPermanentSpeed();

    // Test controls.
    void GetMoney();
    void TestAddMoney();
    void SetLevel(int level);

    /// The drop area containing a screen point, among the active ones; nullptr when none.
    GridFunctionItem* CheckReleaseOnUI(platform::Vector2 screen_position);

    /// The countdown as "mm:ss".
    static std::string CountdownText(int seconds);
    /// Seconds left of a bonus stamped `stamp` (the date-time's general text form); 0 when none or
    /// unreadable.
    static int RemainingBonusSeconds(const std::string& stamp);

private:
    void StartCountdown(int seconds);
    void UpdateCountdownText();
    void UpdateSideButtons(int level);
    void CheckLevelSixNudge();
    static bool OwnsTeam(int team_id);
};

}  // namespace Vantor
