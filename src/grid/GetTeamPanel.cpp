/*
 * Reveals a newly won team or a gift of gold, and provides the video, money and open/close helpers
 * that the trade panel also uses. Build creates the widgets, Awake finds them again by name, and
 * the GetTeam overloads, CreateBossWinTeam and GetGoldNumber fill the cards and open the panel.
 * The offer travels to the button handlers in mGetTeam, mGetTeamID and mGetTeamID2, where an id of
 * 0 means nothing to grant. Handlers act only while IsOpen holds, so a press or a video ending
 * after Close has no effect. A team already on the grid stays inactive until it is taken or
 * RevealPendingTeam shows it.
 */
#include "grid/GetTeamPanel.h"

#include "battle/BattleTable.h"
#include "battle/RobotTeam.h"
#include "config/ConfigManager.h"
#include "core/AccountConfig.h"
#include "core/UiBuilder.h"
#include "core/UiParts.h"
#include "grid/MainPanel.h"
#include "grid/RobotGridManager.h"
#include "grid/RobotTeamManager.h"
#include "hub/MainUI.h"
#include "platform/anim/Animator.h"
#include "platform/kernel/GameObject.h"
#include "platform/kernel/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "presentation/AudioManager.h"
#include "services/AdManager.h"
#include "services/AnalyticsLog.h"

#include <algorithm>
#include <climits>

namespace Vantor {

using platform::Color;
using platform::Vector2;

namespace {

constexpr Vector2 kCardSize{440, 640};
constexpr float kCardX = 250;
constexpr float kCardY = 80;

// Clamps the index to the list, so a level beyond the last sprite reuses the last one: with 7
// entries, index 9 gives entry 6 and index -1 gives entry 0. An empty list yields a reference to a
// static empty string, which stays valid after the call.
const std::string& Pick(const std::vector<std::string>& list, int index) {
    static const std::string none;
    if (list.empty()) return none;
    return list[static_cast<size_t>(std::clamp(index, 0, static_cast<int>(list.size()) - 1))];
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Cards and video buttons

platform::GameObject& RevealCard::Build(platform::Transform& parent, const std::string& name,
                                        Vector2 position, Vector2 size, const std::string& bg) {
    // The child names set below are the ones Collect searches for, so both have to change
    // together.
    platform::GameObject& card = UiBuilder::Widget(parent, name, {0.5f, 0.5f}, position, size);
    platform::Transform& t = card.transform();
    // Proportions of the reveal panel's 440 x 640 card.
    const float sx = size.x / 440.0f;
    // A 360 x 520 card gives sx of about 0.818 and sy of 0.8125, so the layout shrinks with the
    // card.
    const float sy = size.y / 640.0f;
    UiBuilder::Image(t, "Bg", bg, {0.5f, 0.5f}, {0, 0}, size);
    // Both sides of the icon use sx, which keeps it square when the card's proportions differ from
    // 440 x 640.
    UiBuilder::Decor(t, "Icon", "", {0.5f, 0.5f}, {0, 90 * sy}, {300 * sx, 300 * sx});
    UiBuilder::Decor(t, "LevelBadge", "", {0.5f, 0.5f}, {160 * sx, 260 * sy}, {100 * sx, 100 * sx});
    // The floor of 40 keeps small cards readable: at sx 0.818 the scaled size would be 39, so 40
    // is used, and the level label gets 36.
    const int font = std::max(40, static_cast<int>(48 * sx));
    UiBuilder::Label(t, "Name", "", {0.5f, 0.5f}, {0, -120 * sy}, {size.x - 20, 70 * sy}, font);
    UiBuilder::Label(t, "Level", "", {0.5f, 0.5f}, {0, -200 * sy}, {size.x - 20, 70 * sy}, font - 4, true,
                     Color::FromRgb(0xffe27a));
    return card;
}

RevealCard RevealCard::Collect(platform::GameObject* root) {
    RevealCard card;
    card.mRoot = root;
    card.mBg = UiParts::ChildComponent<platform::Image>(root, "Bg");
    card.mIcon = UiParts::ChildComponent<platform::Image>(root, "Icon");
    card.mName = UiParts::ChildComponent<platform::Text>(root, "Name");
    card.mLevel = UiParts::ChildComponent<platform::Text>(root, "Level");
    card.mLevelBadge = UiParts::ChildComponent<platform::Image>(root, "LevelBadge");
    return card;
}

// Each part is tested on its own, so a card that lacks one still shows the rest. The same
// icon_index rule as Pick applies: an index past the team's last icon shows that last icon.
void RevealCard::Show(const RobotTeam& team, int icon_index, const std::string& level_prefix,
                      const std::vector<std::string>& level_sprites) const {
    if (platform::Image* icon = mIcon.get()) icon->SetSprite(Pick(team.mTeamIconSprite, icon_index));
    if (platform::Text* name = mName.get()) name->SetText(team.mTeamName);
    if (platform::Text* level = mLevel.get()) level->SetText(level_prefix + std::to_string(team.Level()));
    if (platform::Image* badge = mLevelBadge.get()) badge->SetSprite(Pick(level_sprites, team.Level() - 1));
}

RewardVideoButton RewardVideoButton::Collect(platform::GameObject* root) {
    RewardVideoButton out;
    // A null root gives a button without parts, on which Refresh has no button to switch and no
    // graphics to tint.
    if (!root) return out;
    out.mButton = root->GetComponent<platform::Button>();
    out.mWaitingCircle = UiParts::Child(root, "WaitingCircle");
    // Buttons differ in which of these parts they have; a name that is not found is skipped, so
    // one list serves them all.
    for (const char* name : {"Text", "PlayIcon", "CoinIcon"})
        if (platform::GameObject* part = UiParts::Child(root, name))
            if (platform::Graphic* graphic = part->GetComponent<platform::Graphic>())
                out.mGraphics.emplace_back(graphic);
    return out;
}

// Button state, spinner and tint all follow the one flag, so a button that cannot be pressed also
// looks waiting. White restores the graphics to their own colours.
void RewardVideoButton::Refresh(bool ready, const Color& false_color) const {
    if (platform::Button* button = mButton.get()) button->SetInteractable(ready);
    UiParts::SetShown(mWaitingCircle, !ready);
    for (const auto& ref : mGraphics)
        if (platform::Graphic* graphic = ref.get()) graphic->SetColor(ready ? Color::white() : false_color);
}

// ---------------------------------------------------------------------------------------------------------
// Building

GetTeamPanel::GetTeamPanel(const GetTeamPanel& other)
    : ComponentT(other),
      mReroolable(other.mReroolable),
      mVideoFalseColor(other.mVideoFalseColor),
      mTeamLevelSprite(other.mTeamLevelSprite),
      mCarBgSprite(other.mCarBgSprite),
      mIsGoldPanel(other.mIsGoldPanel) {}

// One layout serves both variants: the flag changes the captions and card faces here, and later
// picks the handlers. The widget names must match the paths that Awake looks up.
GetTeamPanel& GetTeamPanel::Build(platform::Transform& canvas, const std::string& name, bool is_gold_panel) {
    platform::GameObject& root = UiBuilder::Stretch(canvas, name);
    root.AddComponent<platform::Animator>().SetController(kController);
    platform::Transform& t = root.transform();

    // The backdrop takes every press: nothing under the panel (the grid, the hub) reacts while it shows.
    UiBuilder::FullImage(t, "Backdrop", "ui/white", Color(0, 0, 0, 0.72f));
    UiBuilder::Label(t, "Title", is_gold_panel ? "DAILY GIFT" : "NEW TEAM", {0.5f, 0.5f}, {0, 620},
                     {1000, 140}, 96);
    UiBuilder::Label(t, "DailyTag", "DAILY REWARD", {0.5f, 0.5f}, {0, 510}, {800, 80}, 56, true,
                     Color::FromRgb(0xffd23c))
        .gameObject()
        .SetActive(false);

    platform::GameObject& card1 =
        RevealCard::Build(t, "Card1", {-kCardX, kCardY}, kCardSize, "ui/card_bg_normal");
    UiBuilder::Button(card1.transform(), "TakeButton", "ui/button_green", is_gold_panel ? "GET" : "TAKE",
                      {0.5f, 0.5f}, {0, -420}, {360, 130}, Color::white());

    UiBuilder::Label(t, "TextOR", "OR", {0.5f, 0.5f}, {0, kCardY}, {160, 100}, 72);

    platform::GameObject& card2 = UiBuilder::Widget(t, "Card2", {0.5f, 0.5f}, {kCardX, kCardY}, kCardSize);
    UiBuilder::Decor(card2.transform(), "BlockLight", "ui/card_glow", {0.5f, 0.5f}, {0, 0}, {580, 780},
                     Color::FromRgb(0xfff2a0));
    platform::GameObject& frame =
        RevealCard::Build(card2.transform(), "BlockGetR", {0, 0}, kCardSize, "ui/card_bg_up");
    platform::Button& video = UiBuilder::Button(card2.transform(), "RerollButton", "ui/button_blue",
                                                is_gold_panel ? "GET x2" : "GET", {0.5f, 0.5f}, {0, -420},
                                                {360, 130}, Color::white());
    UiBuilder::Decor(video.transform(), "PlayIcon", "ui/icon_play", {0.5f, 0.5f}, {-130, 0}, {64, 64});
    UiBuilder::Decor(video.transform(), "WaitingCircle", "ui/spinner", {0.5f, 0.5f}, {135, 0}, {72, 72});

    // Starts hidden because only CreateBossWinTeam offers a claim; ShowButtons switches it against
    // the take button.
    UiBuilder::Button(t, "ClaimButton", "ui/button_green", "CLAIM", {0.5f, 0.5f}, {0, -560}, {420, 140},
                      Color::white())
        .gameObject()
        .SetActive(false);

    if (is_gold_panel) {
        // The gold cards keep their faces; only the amounts change (GetGoldNumber).
        UiParts::ChildComponent<platform::Image>(&card1, "Icon")->SetSprite("ui/gold_pile");
        UiParts::ChildComponent<platform::Text>(&card1, "Name")->SetText("GOLD");
        UiParts::ChildComponent<platform::Image>(&frame, "Icon")->SetSprite("ui/gold_pile_big");
        UiParts::ChildComponent<platform::Text>(&frame, "Name")->SetText("DOUBLE GOLD");
        UiParts::ChildComponent<platform::Image>(&card1, "LevelBadge")->gameObject().SetActive(false);
        UiParts::ChildComponent<platform::Image>(&frame, "LevelBadge")->gameObject().SetActive(false);
    }

    GetTeamPanel& panel = root.AddComponent<GetTeamPanel>();
    // Assigned after the component exists, which is why the listeners read the flag when pressed
    // and do not capture its value in Awake.
    panel.mIsGoldPanel = is_gold_panel;
    root.SetActive(false);
    return panel;
}

void GetTeamPanel::Awake() {
    BasePanel::Awake();
    if (mTeamLevelSprite.empty())
        for (int level = 1; level <= 7; ++level)
            mTeamLevelSprite.push_back("ui/level_" + std::to_string(level));
    platform::GameObject* root = &gameObject();
    mBackdrop = UiParts::Child(root, "Backdrop");
    mDailyTag = UiParts::Child(root, "DailyTag");
    mTextOR = UiParts::Child(root, "TextOR");
    mCard1 = RevealCard::Collect(UiParts::Child(root, "Card1"));
    mCard2 = RevealCard::Collect(UiParts::Child(root, "Card2/BlockGetR"));
    mBlockLight = UiParts::Child(root, "Card2/BlockLight");
    mBlockGetR = UiParts::Child(root, "Card2/BlockGetR");
    mTakeButton = UiParts::Child(root, "Card1/TakeButton");
    mRerollButton = UiParts::Child(root, "Card2/RerollButton");
    mClaimButton = UiParts::Child(root, "ClaimButton");
    // Needs mRerollButton, so it has to follow the lookup of that button above.
    mVideoButton = RewardVideoButton::Collect(mRerollButton.get());

    // Which handler a button runs depends on the instance (teams or gold), decided when it is pressed.
    if (platform::Button* take = UiParts::ChildComponent<platform::Button>(root, "Card1/TakeButton"))
        take->onClick().AddListener([this] { mIsGoldPanel ? OnClickGetGold() : OnClickGet(); }, this);
    if (platform::Button* reroll = UiParts::ChildComponent<platform::Button>(root, "Card2/RerollButton"))
        reroll->onClick().AddListener([this] { mIsGoldPanel ? OnClickClaimGoldUp() : OnClickReroll(); },
                                      this);
    if (platform::Button* claim = UiParts::ChildComponent<platform::Button>(root, "ClaimButton"))
        claim->onClick().AddListener([this] { OnClickGet(); }, this);
    // The animation itself triggers ChangeToFront through this event, which keeps the card sound
    // in step with the clip.
    if (platform::Animator* anim = animator())
        anim->AddEventHandler("ChangeToFront", *this, [this] { ChangeToFront(); });
}

// Both the video's readiness and the level can change while the panel is up, so the button and the
// second card are brought up to date on each update.
void GetTeamPanel::Update() {
    mVideoButton.Refresh(HaveRewardVideo(), mVideoFalseColor);
    RefreshSecondCard();
}

// ---------------------------------------------------------------------------------------------------------
// Showing

bool GetTeamPanel::IsOpen() const {
    return IsPanelOpen(*this);
}

bool GetTeamPanel::IsBackdropShown() const {
    return UiParts::IsActive(mBackdrop);
}

// A gold panel has no second team id, so its flag stands in for one. In both variants the level
// must be above kSingleCardLevel, not equal to it.
bool GetTeamPanel::IsSecondCardShown() const {
    return (mIsGoldPanel || mGetTeamID2 != 0) && CurrentLevel() > kSingleCardLevel;
}

void GetTeamPanel::ShowPanel() {
    if (!mIsGoldPanel) {
        Open("Show");
        return;
    }
    // The gold variant opens inside GetGoldNumber, since the amount has to be computed along with
    // it.
    GetGoldNumber();
}

// Both buttons are set on each call, so neither is left over from the previous reveal.
void GetTeamPanel::ShowButtons(bool take, bool claim) {
    UiParts::SetShown(mTakeButton, take);
    UiParts::SetShown(mClaimButton, claim);
}

// The reroll button, glow, second card and "OR" appear or vanish as one. With the second card the
// first sits at x = -250, without it at x = 0.
void GetTeamPanel::RefreshSecondCard() {
    const bool second = IsSecondCardShown();
    UiParts::SetShown(mRerollButton, second);
    UiParts::SetShown(mBlockLight, second);
    UiParts::SetShown(mBlockGetR, second);
    UiParts::SetShown(mTextOR, second);
    // A single card stands in the middle.
    if (platform::GameObject* card = mCard1.mRoot.get())
        if (auto* rect = card->GetComponent<platform::RectTransform>())
            rect->SetAnchoredPosition({second ? -kCardX : 0.0f, kCardY});
}

// type picks both the background and the team's icon, and Pick clamps it for each list separately.
// The roster's template is preferred over the instance, which is used only if the roster has no
// entry for the id.
void GetTeamPanel::UpdateCardType(const RevealCard& card, const RobotTeam& team, int type) const {
    if (platform::Image* bg = card.mBg.get()) bg->SetSprite(Pick(mCarBgSprite, type));
    RobotTeamManager* roster = RobotTeamManager::mInstance;
    const RobotTeam* source = roster ? roster->GetBlockTeam(team.mTeamID) : nullptr;
    card.Show(source ? *source : team, type, kLevelPrefix, mTeamLevelSprite);
}

// A placed team that is being revealed is inactive, so dropping the reference without this step
// would leave it on the grid but invisible. keep names a team that is about to be revealed again
// and should stay hidden. Teams that are already active or not on the grid are left alone.
void GetTeamPanel::RevealPendingTeam(const RobotTeam* keep) {
    RobotTeam* pending = mGetTeam.get();
    if (!pending || pending == keep || pending->gameObject().activeSelf() || !IsPlaced(*pending)) return;
    pending->gameObject().SetActive(true);
    pending->FireTrigger("ShowUp");
}

void GetTeamPanel::GetTeam(RobotTeam* team, bool reroll_enable, RobotTeam* team2, bool IsGetGold, bool IsDR) {
    (void)reroll_enable;
    if (!team) return;
    // Has to run before mGetTeam is replaced, because it finds the earlier team through that
    // member.
    RevealPendingTeam(team);

    if (team2) {
        mGetTeam2 = team2;
        mGetTeamID2 = team2->mTeamID;
        UpdateCardType(mCard2, *team2, team2->Level() == 1 ? 0 : 2);
    } else {
        mGetTeam2 = nullptr;
        // Zero hides the second card of a team panel and makes OnClickReroll and PlayVideoSuccess
        // return early, so no old offer can be granted.
        mGetTeamID2 = 0;
    }
    mGetTeam = team;
    mGetTeamID = team->mTeamID;
    // A team already on the grid stays invisible until it is taken.
    if (IsPlaced(*team)) team->gameObject().SetActive(false);

    Open(IsGetGold ? "GetTeam3" : "GetTeam");
    // GetDR is set in addition to the opening trigger, not instead of it.
    if (IsDR)
        if (platform::Animator* anim = animator()) anim->SetTrigger("GetDR");
    UiParts::SetShown(mDailyTag, IsDR);
    // Type 0 is used for a level-1 team and type 2 for any higher level; the boss paths use 1 in
    // place of 0.
    UpdateCardType(mCard1, *team, team->Level() == 1 ? 0 : 2);
    ShowButtons(true, false);
    RefreshSecondCard();
}

void GetTeamPanel::GetTeam(int team_type, int team_star, bool reroll_enable) {
    (void)reroll_enable;
    // The id packs both numbers: type 3 with star 2 gives 3 * 100 + 2 = 302. Stars therefore have
    // to stay below 100 to keep ids distinct.
    const int team_id = team_type * 100 + team_star;
    RobotTeamManager* roster = RobotTeamManager::mInstance;
    const RobotTeam* source = roster ? roster->GetBlockTeam(team_id) : nullptr;
    if (!source) {
        platform::Log::Warning("GetTeamPanel: no template of the boss-won team {}", team_id);
        return;
    }
    // Runs only after the template was found, so an unknown id leaves the reveal on screen
    // untouched.
    RevealPendingTeam(nullptr);
    // A preview only: nothing on it can be taken until CreateBossWinTeam hands the team over.
    mGetTeam = nullptr;
    mGetTeamID = 0;
    mGetTeam2 = nullptr;
    mGetTeamID2 = 0;
    mReroolable = false;
    Open(team_star == 1 ? "GetTeam" : "GetTeam2");
    UiParts::SetShown(mDailyTag, false);
    UpdateCardType(mCard1, *source, team_star == 1 ? 1 : 2);
    ShowButtons(false, false);
    RefreshSecondCard();
    // Keeps the id with the hub, since the preview has cleared mGetTeamID and holds nothing that
    // can be claimed.
    if (MainUI* main = MainUI::mInstance) main->mBossWinTeam = team_id;
}

// Places the team first and reveals it second: it is on the grid but inactive until the claim
// button runs OnClickGet, which finds it placed and only shows it.
void GetTeamPanel::CreateBossWinTeam(int team_id) {
    platform::Log::Info("CreateBossWinTeam: {}", team_id);
    RevealPendingTeam(nullptr);
    RobotGridManager* grid = RobotGridManager::mInstance;
    RobotTeam* team = grid ? grid->AddRobotTeamToGridFroce(team_id) : nullptr;
    if (!team) {
        // The grant is lost (no room, no grid): nothing to claim, so the hub comes back at once.
        platform::Log::Warning("CreateBossWinTeam: team {} could not be placed", team_id);
        if (IsShown()) Close();
        ShowMainPanel();
        RefreshMainPanel();
        return;
    }
    mGetTeam = team;
    mGetTeamID = team_id;
    mGetTeam2 = nullptr;
    mGetTeamID2 = 0;
    team->gameObject().SetActive(false);
    const int type = team->Level() == 1 ? 1 : 2;
    // If the preview of the same win is still open, its animation is not restarted; only the card
    // and the buttons change.
    if (!IsOpen()) Open(type == 1 ? "GetTeam" : "GetTeam2");
    UiParts::SetShown(mDailyTag, false);
    UpdateCardType(mCard1, *team, type);
    ShowButtons(false, true);
    RefreshSecondCard();
}

// ---------------------------------------------------------------------------------------------------------
// Taking

void GetTeamPanel::RunPanelClose() {
    // Cleared before it runs: it may open the next reveal, which sets its own.
    std::function<void()> action = std::move(mPanelClose);
    // A moved-from std::function has an unspecified state, so it is emptied explicitly to keep the
    // action from running twice.
    mPanelClose = nullptr;
    if (action) action();
}

// Ends a reveal by taking the first card. A team that is already placed is made visible; otherwise
// one is created from the stored id. Both values are copied to locals first, so they do not depend
// on the members during the calls that follow.
void GetTeamPanel::OnClickGet() {
    if (!IsOpen()) return;
    RobotTeam* team = mGetTeam.get();
    const int team_id = mGetTeamID;
    const bool placed = team && IsPlaced(*team);
    // Closing first makes IsOpen false, so a second press during the closing animation returns at
    // the guard above.
    Close();
    if (placed) team->gameObject().SetActive(true);
    if (CurrentLevel() == kBeginnersLevel)
        if (MainPanel* main = MainPanel::mInstance) main->mBeginNers2();
    ShowMainPanel();
    RefreshMainPanel();
    // A team already on the grid is only revealed: placing another of its id would grant it twice.
    if (placed)
        team->FireTrigger("ShowUp");
    else if (RobotGridManager* grid = RobotGridManager::mInstance; grid && team_id != 0)
        grid->AddRobotTeamToGridFroce(team_id);
    // The offer is cleared before RunPanelClose because that action may open the next reveal and
    // store a new team here; clearing afterwards would erase it.
    mGetTeam = nullptr;
    mGetTeamID = 0;
    RunPanelClose();
    RefreshMainPanel();
}

// Only starts the video; the second team is granted in PlayVideoSuccess. The Ref covers a panel
// that is destroyed before the video ends.
void GetTeamPanel::OnClickReroll() {
    if (!IsOpen() || mGetTeamID2 == 0) return;
    ShowRewardVideo([panel = platform::Ref<GetTeamPanel>(this)] {
        if (GetTeamPanel* p = panel.get()) p->PlayVideoSuccess();
    });
}

void GetTeamPanel::OnClickClaimUp() {
    OnClickReroll();
}

// Grants the second card's team. Panel and id are checked again because the offer may have closed
// or changed while the video ran.
void GetTeamPanel::PlayVideoSuccess() {
    if (!IsOpen() || mGetTeamID2 == 0) return;
    const int team_id = mGetTeamID2;
    mGetTeam2 = nullptr;
    // Cleared before the grant, so a repeated success callback stops at the guard and cannot place
    // the team twice.
    mGetTeamID2 = 0;
    // A first team that already stands on the grid is not lost by choosing the second: it becomes
    // visible as well.
    RevealPendingTeam(nullptr);
    if (RobotGridManager* grid = RobotGridManager::mInstance) grid->AddRobotTeamToGridFroce(team_id);
    SendRewardEvent("RW_Claim", CurrentLevel() < kBeginnersLevel);
    SendRewardEvent("ADimpression", false);
    Close();
    ShowMainPanel();
}

// ---------------------------------------------------------------------------------------------------------
// Gold

int GetTeamPanel::RoundGoldNumber(int gold) {
    // Rounds down to one leading step per range, within 100 to 1000000. Zero and negative amounts
    // also become 100.
    if (gold <= 100) return 100;
    for (int bound : {1000, 10000, 100000, 1000000})
        if (gold <= bound) {
            // The step is a tenth of the range's upper bound. For 2570 the bound is 10000 and the
            // step 1000, so integer division gives 2 and the result is 2000; 257 has a step of 100
            // and becomes 200.
            const int step = bound / 10;
            return gold / step * step;
        }
    return 1000000;
}

// The price depends on stage money, level and chapter. Without a battle table, stage money counts
// as 100 and the chapter comes from the account; without a config the result is the minimum of
// 100.
int GetTeamPanel::GetMoneyNumber() const {
    const ConfigManager* config = ConfigManager::mInstance;
    if (!config) return RoundGoldNumber(0);
    const BattleTable* table = BattleTable::mInstance;
    const int stage_money = table ? table->GetStageMoney() : 100;
    const std::string chapter =
        table ? table->mChapter : AccountConfig::GetString(AccountConfig::kCurrentChapter, "01");
    return RoundGoldNumber(config->GetGetTeamMoneyPrice(stage_money, CurrentLevel(), chapter));
}

void GetTeamPanel::ShowGoldTexts() {
    if (platform::Text* text = mCard1.mLevel.get())
        text->SetText("GET " + std::to_string(mGoldNumber) + " GOLD");
    // Doubled as long long, as in PlayVideoGetGold, so the text and the payment agree and the
    // product cannot overflow an int.
    if (platform::Text* text = mCard2.mLevel.get())
        text->SetText("GET " + std::to_string(2LL * mGoldNumber) + " GOLD");
}

// Calling this while the panel is shown only refreshes the amounts; the opening animation and the
// buttons are left as they are.
void GetTeamPanel::GetGoldNumber() {
    if (!IsShown()) {
        Open("GetTeam3");
        UiParts::SetShown(mDailyTag, false);
        ShowButtons(true, false);
        RefreshSecondCard();
    }
    mGoldNumber = GetMoneyNumber();
    ShowGoldTexts();
}

void GetTeamPanel::OnClickGetGold() {
    if (!IsOpen()) return;
    // Closed before the money is added, so a second press cannot pay the gift again.
    Close();
    AddMoney(mGoldNumber);
    RefreshMainPanel();
    ShowMainPanel();
    RunPanelClose();
}

void GetTeamPanel::OnClickClaimGoldUp() {
    if (!IsOpen()) return;
    ShowRewardVideo([panel = platform::Ref<GetTeamPanel>(this)] {
        if (GetTeamPanel* p = panel.get()) p->PlayVideoGetGold();
    });
}

void GetTeamPanel::PlayVideoGetGold() {
    if (!IsOpen()) return;
    // Pays the doubled amount in place of the single one: a shown 700 gives 1400. The IsOpen check
    // above turns away a second callback once Close below has run.
    AddMoney(2LL * mGoldNumber);
    RefreshMainPanel();
    ShowMainPanel();
    Close();
    SendRewardEvent("RW_Claim", true);
    SendRewardEvent("ADimpression", false);
}

void GetTeamPanel::ChangeToFront() {
    PlayClip("mCarClip", transform());
}

// ---------------------------------------------------------------------------------------------------------
// Shared by the reveal panels

int GetTeamPanel::CurrentLevel() {
    // A running battle's level takes precedence over the saved one. With neither present the level
    // is 1.
    if (const BattleTable* table = BattleTable::mInstance) return table->mLevel;
    return AccountConfig::HasKey(AccountConfig::kLevel) ? AccountConfig::GetInt(AccountConfig::kLevel, 1) : 1;
}

bool GetTeamPanel::HaveRewardVideo() {
    return AdManager::IsVideoReady();
}

void GetTeamPanel::ShowRewardVideo(std::function<void()> on_success) {
    // The reveal and trade panels take no failure or close action: their buttons wait for a ready video.
    AdManager::RequestVideo(std::move(on_success));
}

// Adds to the balance stored as text and saves the account at once. The result is false only if
// the stored text cannot be parsed, in which case nothing is written.
bool GetTeamPanel::AddMoney(long long gold) {
    int money = 0;
    const std::string stored = AccountConfig::GetString(AccountConfig::kMoney, "0");
    if (!AccountConfig::ParseInt(stored, money)) {
        // Writing a sum over an unreadable value would lose the player's gold.
        platform::Log::Error("AddMoney: Account.Money \"{}\" is not a number; {} gold not added", stored,
                             gold);
        return false;
    }
    // Summed as long long and then clamped, so 2147483000 + 1000 is stored as 2147483647 and does
    // not wrap, and a negative amount cannot take the balance below 0. The result still fits the
    // int that the next call parses.
    const long long sum = std::clamp<long long>(static_cast<long long>(money) + gold, 0, INT_MAX);
    AccountConfig::SetValue(AccountConfig::kMoney, std::to_string(sum));
    AccountConfig::SaveAccount();
    return true;
}

// Placed means that some grid slot holds this very team, not merely one with the same id. Without
// a grid no team counts as placed.
bool GetTeamPanel::IsPlaced(const RobotTeam& team) {
    const RobotGridManager* grid = RobotGridManager::mInstance;
    return grid && grid->FindGridOf(team);
}

void GetTeamPanel::ShowMainPanel() {
    if (MainPanel* main = MainPanel::mInstance) main->ShowPanel();
}

void GetTeamPanel::HideMainPanel() {
    if (MainPanel* main = MainPanel::mInstance) main->HidePanel();
}

void GetTeamPanel::RefreshMainPanel() {
    if (MainPanel* main = MainPanel::mInstance) main->UpdatePanelInfo();
}

void GetTeamPanel::SendRewardEvent(const std::string& event, bool is_rw) {
    AnalyticsLog::Send(event, {std::string("IsRW=") + (is_rw ? "true" : "false")});
}

void GetTeamPanel::PlayClip(const std::string& clip, const platform::Transform& at) {
    AudioManager* audio = AudioManager::mInstance;
    if (!audio) return;
    // Maps the sound's name to the AudioManager field that holds it. A new sound needs its own
    // branch here, or its name ends in the warning below.
    const platform::AudioClipPtr* sound = clip == "mCarClip"      ? &audio->mCarClip
                                          : clip == "mUnLockCard" ? &audio->mUnLockCard
                                          : clip == "mCardBig"    ? &audio->mCardBig
                                                                  : nullptr;
    if (!sound) {
        platform::Log::Warning("GetTeamPanel: no sound '{}' (from {})", clip, at.Path());
        return;
    }
    audio->PlayAudio(*sound, at.position());
}

void GetTeamPanel::OpenPanel(BasePanel& panel, const std::string& trigger) {
    panel.gameObject().SetActive(true);
    // Undoes the lock set by ClosePanel; without it a reopened panel would be visible, yet
    // IsPanelOpen would report false and the handlers would ignore every press.
    if (auto* group = panel.GetComponent<platform::CanvasGroup>()) group->SetInteractable(true);
    if (platform::Animator* anim = panel.animator()) {
        // A leftover Hide trigger could otherwise close the panel again right after it opens.
        anim->ResetTrigger("Hide");
        anim->SetTrigger(trigger);
    }
}

// Input is switched off before the hide starts, so IsPanelOpen turns false at once for a panel
// with a CanvasGroup, even if it is still visible while it animates out.
void GetTeamPanel::ClosePanel(BasePanel& panel) {
    if (auto* group = panel.GetComponent<platform::CanvasGroup>()) group->SetInteractable(false);
    if (platform::Animator* anim = panel.animator(); anim && anim->controller())
        for (const platform::AnimatorParameter& p : anim->controller()->parameters())
            if (p.type == platform::AnimatorParameterType::Trigger && p.name != "Hide")
                anim->ResetTrigger(p.name);
    panel.HidePanel();
}

bool GetTeamPanel::IsPanelOpen(const BasePanel& panel) {
    const auto* group = panel.GetComponent<platform::CanvasGroup>();
    // Without a CanvasGroup there is no sign of closing, so being shown is enough to count as
    // open.
    return panel.IsShown() && (!group || group->interactable());
}

}  // namespace Vantor
