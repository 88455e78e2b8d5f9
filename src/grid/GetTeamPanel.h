#pragma once

#include "core/BasePanel.h"
#include "platform/kernel/Color.h"
#include "platform/kernel/Ref.h"
#include "platform/kernel/Vector2.h"

#include <functional>
#include <string>
#include <vector>

namespace platform {
class Button;
class GameObject;
class Graphic;
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace platform

namespace Vantor {

class RobotTeam;

/// The parts of one card of a reveal panel, found by name under the card's object.
struct RevealCard {
    platform::Ref<platform::GameObject> mRoot;
    platform::Ref<platform::Image> mBg;
    platform::Ref<platform::Image> mIcon;
    platform::Ref<platform::Text> mName;
    platform::Ref<platform::Text> mLevel;
    platform::Ref<platform::Image> mLevelBadge;

    /// Builds a card face of `size` at `position` (centred) under `parent`: background `bg`, icon, level
    /// badge, name and level text, laid out in proportion to the size.
    static platform::GameObject& Build(platform::Transform& parent, const std::string& name,
                                       platform::Vector2 position, platform::Vector2 size,
                                       const std::string& bg);
    /// Finds "Bg", "Icon", "Name", "Level" and "LevelBadge" under `root` (missing parts stay empty).
    static RevealCard Collect(platform::GameObject* root);
    /// Icon `icon_index` of `team` (its first icon when it has fewer), its name, `level_prefix` + its level
    /// and the level badge of `level_sprites` (element level - 1).
    void Show(const RobotTeam& team, int icon_index, const std::string& level_prefix,
              const std::vector<std::string>& level_sprites) const;
};

/// A standing rewarded-video button: the button, its label and icons, and the waiting circle shown while no
/// video is ready.
struct RewardVideoButton {
    platform::Ref<platform::Button> mButton;
    platform::Ref<platform::GameObject> mWaitingCircle;
    /// The label and the icons, tinted together.
    std::vector<platform::Ref<platform::Graphic>> mGraphics;

    /// Finds the Button on `root`, its "WaitingCircle" and its "Text", "PlayIcon" and "CoinIcon" children.
    static RewardVideoButton Collect(platform::GameObject* root);
    /// Ready: interactable, circle hidden, graphics white. Not ready: not interactable, circle shown,
    /// graphics tinted `false_color`.
    void Refresh(bool ready, const platform::Color& false_color) const;
};

/// The team reveal panel: one or two cards of teams the player receives outside a merge. Card 1 is taken at
/// once (its team placed by forced placement, or only revealed when it is already on the grid); card 2 by
/// watching a rewarded video. The second instance of the main controller (the gold panel) offers gold
/// instead: an amount on card 1, twice that on card 2 for a video.
///
/// Built by Build; its parts are found by name at Awake: "Backdrop", "Title", "DailyTag", "TextOR",
/// "ClaimButton", "Card1" (with "TakeButton") and "Card2" (with "BlockLight", "BlockGetR" holding the card
/// and "RerollButton", the video button). The second-card controls show only above level 2.
class GetTeamPanel : public platform::ComponentT<GetTeamPanel, BasePanel> {
public:
    static constexpr const char* kController = "GetTeamPanel";
    /// The level text of a team card (the game's own spelling).
    static constexpr const char* kLevelPrefix = "LEVLE ";
    /// The video button's tint while no video is ready.
    static constexpr platform::Color kVideoFalseColor{0.796f, 0.796f, 0.796f, 1.0f};
    /// Levels at and below this one show card 1 only (the tutorial's levels).
    static constexpr int kSingleCardLevel = 2;
    /// At this level taking card 1 starts the main panel's second tutorial pointer.
    static constexpr int kBeginnersLevel = 3;

    GetTeamPanel() = default;
    /// Copies the settings; the copy finds its own parts and holds no team.
    GetTeamPanel(const GetTeamPanel& other);

    /// Builds the panel's widget tree under `canvas` as `name` (hidden) and adds the component. The gold
    /// panel's buttons take gold instead of teams.
    static GetTeamPanel& Build(platform::Transform& canvas, const std::string& name,
                               bool is_gold_panel = false);

    /// Card 1's team: a template (placed when taken) or a team already on the grid (hidden until taken).
    platform::Ref<RobotTeam> mGetTeam;
    /// Card 2's template; none for a single-card reveal.
    platform::Ref<RobotTeam> mGetTeam2;
    /// Kept for the callers; it has no visible effect.
    bool mReroolable = true;
    /// Run once when the panel is taken, then cleared (a shop offer chains its next grant with it).
    std::function<void()> mPanelClose;
    platform::Color mVideoFalseColor = kVideoFalseColor;
    /// Level badge per level (element level - 1).
    std::vector<std::string> mTeamLevelSprite;
    /// Card backgrounds: 0 an ordinary level-1 card, 1 a boss-won level-1 card, 2 level 2 and up.
    std::vector<std::string> mCarBgSprite{"ui/card_bg_normal", "ui/card_bg_boss", "ui/card_bg_up"};
    /// The gold panel: its buttons take gold (OnClickGetGold, OnClickClaimGoldUp).
    bool mIsGoldPanel = false;

    /// Shows card 1 (`team`) and, when given, card 2 (`team2`). `reroll_enable` is not used. `IsGetGold`
    /// plays the gold look ("GetTeam3"), `IsDR` adds the daily-reward look ("GetDR"). Nothing when `team` is
    /// none.
    void GetTeam(RobotTeam* team, bool reroll_enable = true, RobotTeam* team2 = nullptr,
                 bool IsGetGold = false, bool IsDR = false);
    /// Previews the boss-won team `team_type` x 100 + `team_star` and tells the main controller, which later
    /// hands it over with CreateBossWinTeam.
    void GetTeam(int team_type, int team_star, bool reroll_enable = false);
    /// Places the boss-won team by forced placement, keeps it hidden as card 1 and shows the claim button.
    void CreateBossWinTeam(int team_id);

    /// The gold panel: shows the amount on card 1 and twice that on card 2 (showing the panel if needed).
    void GetGoldNumber();
    /// The gold of the offer at the current stage, rounded (see RoundGoldNumber).
    int GetMoneyNumber() const;
    /// The gold amount of the last GetGoldNumber (0 before).
    int goldNumber() const { return mGoldNumber; }
    /// The offer's rounding: 100 up to 100; below 1000, 10000, 100000 and 1000000 rounded down to a multiple
    /// of 100, 1000, 10000 and 100000; 1000000 above.
    static int RoundGoldNumber(int gold);

    /// Takes card 1.
    void OnClickGet();
    /// Card 2 through a rewarded video (both run the same grant).
    void OnClickReroll();
    void OnClickClaimUp();
    /// The video's reward: card 2's team is placed.
    void PlayVideoSuccess();
    /// Takes the gold.
    void OnClickGetGold();
    /// Double gold through a rewarded video.
    void OnClickClaimGoldUp();
    void PlayVideoGetGold();
    /// Card-flip sound (animation event).
    void ChangeToFront();

    /// The gold panel opens with its gold look and amounts; the team panel as BasePanel does.
    void ShowPanel() override;
    /// Shown and still taking input (not closing).
    bool IsOpen() const;
    /// The full-screen backdrop is up: the grid takes no input.
    bool IsBackdropShown() const;
    /// Card 2 is on offer: a second card exists and the level is above 2.
    bool IsSecondCardShown() const;

    void Awake() override;
    void Update() override;

    // Shared by the reveal panels.
    /// The level of the battle table, else of the record.
    static int CurrentLevel();
    /// True when a rewarded video can be shown now (never without the ad manager).
    static bool HaveRewardVideo();
    /// Shows a rewarded video whose reward runs `on_success` on the main thread; nothing when none is ready.
    static void ShowRewardVideo(std::function<void()> on_success);
    /// Adds `gold` to `Account.Money` and saves; a record whose gold cannot be read is left alone.
    static bool AddMoney(long long gold);
    /// Whether `team` stands on a grid slot (a template never does).
    static bool IsPlaced(const RobotTeam& team);
    static void ShowMainPanel();
    static void HideMainPanel();
    static void RefreshMainPanel();
    /// An analytics event of a rewarded video ("RW_Claim" with its IsRW flag, "ADimpression").
    static void SendRewardEvent(const std::string& event, bool is_rw);
    /// Plays one of the audio manager's clips at `at`'s position.
    static void PlayClip(const std::string& clip, const platform::Transform& at);
    /// Activates `panel`, lets it take input again and fires `trigger` (a pending "Hide" is dropped).
    static void OpenPanel(BasePanel& panel, const std::string& trigger);
    /// Stops `panel` taking input (so nothing is taken twice while it closes) and plays "Hide" (pending show
    /// triggers are dropped).
    static void ClosePanel(BasePanel& panel);
    /// Shown and still taking input.
    static bool IsPanelOpen(const BasePanel& panel);

private:
    void Open(const char* trigger) { OpenPanel(*this, trigger); }
    void Close() { ClosePanel(*this); }
    /// Card 1's look by type (0 level 1, 1 boss-won level 1, 2 level 2 and up): background and icon of that
    /// type from the team's template.
    void UpdateCardType(const RevealCard& card, const RobotTeam& team, int type) const;
    void ShowButtons(bool take, bool claim);
    /// Shows the second-card controls exactly when card 2 is on offer.
    void RefreshSecondCard();
    /// A placed card-1 team of an earlier reveal that was never taken shows up again (unless it is `keep`).
    void RevealPendingTeam(const RobotTeam* keep);
    void ShowGoldTexts();
    void RunPanelClose();

    /// Ids of the two cards at the time they were shown (a freed template must not lose the grant).
    int mGetTeamID = 0;
    int mGetTeamID2 = 0;
    int mGoldNumber = 0;

    RevealCard mCard1;
    RevealCard mCard2;
    platform::Ref<platform::GameObject> mBackdrop;
    platform::Ref<platform::GameObject> mDailyTag;
    platform::Ref<platform::GameObject> mTextOR;
    platform::Ref<platform::GameObject> mBlockLight;
    platform::Ref<platform::GameObject> mBlockGetR;
    platform::Ref<platform::GameObject> mTakeButton;
    platform::Ref<platform::GameObject> mRerollButton;
    platform::Ref<platform::GameObject> mClaimButton;
    RewardVideoButton mVideoButton;
};

}  // namespace Vantor
