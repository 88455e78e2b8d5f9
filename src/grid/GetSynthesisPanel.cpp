/*
 * Runs the offer to trade a team on the grid for gold or for another team. ConnectRoster hands the
 * roster a callback into ShowOffer, which fills the two cards through GetSynthesis or
 * GetSynthesis2 and ends in Present, where the panel opens and the grid is dimmed. Accepting goes
 * through a reward video to PlayVideoSuccess, which checks the offer again before it swaps
 * anything; declining goes straight to ShotThis. mIsDimmed ties these paths together: Present sets
 * it, and RestoreGrid clears it and undoes the grid's look while mTeam still names the offered
 * team.
 */
#include "grid/GetSynthesisPanel.h"

#include "battle/RobotTeam.h"
#include "core/UiBuilder.h"
#include "core/UiParts.h"
#include "grid/RobotGrid.h"
#include "grid/RobotGridManager.h"
#include "grid/RobotTeamManager.h"
#include "platform/anim/Animator.h"
#include "platform/kernel/GameObject.h"
#include "platform/kernel/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Vantor {

using platform::Color;
using platform::Vector2;

namespace {

constexpr Vector2 kCardSize{360, 520};
// With 360 wide cards centred at -250 and 250, the inner edges lie at -70 and 70, which leaves a
// gap of 140 for the 110 wide arrow.
constexpr float kCardX = 250;
constexpr float kRowY = 420;

}  // namespace

// Members left out of this list keep their header defaults, so a copy starts with mIsDimmed false
// and does not try to undo a grid that the source dimmed. A new setting has to be added here to
// survive copying.
GetSynthesisPanel::GetSynthesisPanel(const GetSynthesisPanel& other)
    : ComponentT(other),
      mGoldProp(other.mGoldProp),
      mVideoFalseColor(other.mVideoFalseColor),
      mTeamLevelSprite(other.mTeamLevelSprite) {}

GetSynthesisPanel& GetSynthesisPanel::Build(platform::Transform& canvas, const std::string& name) {
    platform::GameObject& root = UiBuilder::Stretch(canvas, name);
    root.AddComponent<platform::Animator>().SetController(kController);
    platform::Transform& t = root.transform();

    // Light enough to see the dangling team and the dimmed grid below; it still takes every press.
    UiBuilder::FullImage(t, "Backdrop", "ui/white", Color(0, 0, 0, 0.35f));
    UiBuilder::Image(t, "Frame", "ui/panel", {0.5f, 0.5f}, {0, 380}, {1000, 980});
    UiBuilder::Label(t, "Title", "TRADE OFFER", {0.5f, 0.5f}, {0, 790}, {960, 120}, 84);
    // The captions sit at 420 + 300 = 720, just above the cards, whose top edge is at 420 + 260 =
    // 680.
    UiBuilder::Label(t, "GiveText", "GIVE", {0.5f, 0.5f}, {-kCardX, kRowY + 300}, {360, 70}, 48);
    UiBuilder::Label(t, "GetText", "GET", {0.5f, 0.5f}, {kCardX, kRowY + 300}, {360, 70}, 48);

    platform::GameObject& card1 =
        RevealCard::Build(t, "Card1", {-kCardX, kRowY}, kCardSize, "ui/card_bg_normal");
    // The level text is hidden here because the badge already carries the level; RevealCard::Show
    // still writes to the hidden label.
    UiParts::Child(card1, "Level")->SetActive(false);
    UiBuilder::Decor(t, "Arrow", "ui/arrow_trade", {0.5f, 0.5f}, {0, kRowY}, {110, 110});

    // Card2 is a bare holder for two faces in the same place, GlodShow and TeamShow. Each kind of
    // offer shows one and hides the other.
    platform::GameObject& card2 = UiBuilder::Widget(t, "Card2", {0.5f, 0.5f}, {kCardX, kRowY}, kCardSize);
    platform::Image& gold =
        UiBuilder::Image(card2.transform(), "GlodShow", "ui/card_bg_up", {0.5f, 0.5f}, {0, 0}, kCardSize);
    UiBuilder::Decor(gold.transform(), "GoldImage", "", {0.5f, 0.5f}, {0, 60}, {240, 240});
    UiBuilder::Label(gold.transform(), "GoldNumber", "0", {0.5f, 0.5f}, {0, -140}, {340, 90}, 64, true,
                     Color::FromRgb(0xffd23c));
    platform::GameObject& team =
        RevealCard::Build(card2.transform(), "TeamShow", {0, 0}, kCardSize, "ui/card_bg_normal");
    UiParts::Child(team, "Level")->SetActive(false);

    platform::Button& trade = UiBuilder::Button(t, "TradeButton", "ui/button_blue", "TRADE", {0.5f, 0.5f},
                                                {0, 20}, {440, 140}, Color::white());
    // RewardVideoButton::Collect looks up these two child names, so renaming them here would stop
    // the tint and the spinner from following the video's state.
    UiBuilder::Decor(trade.transform(), "PlayIcon", "ui/icon_play", {0.5f, 0.5f}, {-150, 0}, {64, 64});
    UiBuilder::Decor(trade.transform(), "WaitingCircle", "ui/spinner", {0.5f, 0.5f}, {160, 0}, {72, 72});
    UiBuilder::Button(t, "CloseButton", "ui/button_grey", "NO THANKS", {0.5f, 0.5f}, {0, -140}, {340, 100},
                      Color::white());

    GetSynthesisPanel& panel = root.AddComponent<GetSynthesisPanel>();
    root.SetActive(false);
    return panel;
}

void GetSynthesisPanel::Awake() {
    BasePanel::Awake();
    // Defaults are filled in only when no sprites were set. Index 0 holds the badge of level 1,
    // which is why RevealCard::Show subtracts one from the level.
    if (mTeamLevelSprite.empty())
        for (int level = 1; level <= 7; ++level)
            mTeamLevelSprite.push_back("ui/level_" + std::to_string(level));
    const platform::GameObject& root = gameObject();
    mCard1 = RevealCard::Collect(UiParts::Child(root, "Card1"));
    mCard2 = RevealCard::Collect(UiParts::Child(root, "Card2/TeamShow"));
    mGoldShow = UiParts::Child(root, "Card2/GlodShow");
    mTeamShow = UiParts::Child(root, "Card2/TeamShow");
    if (platform::GameObject* image = UiParts::Child(root, "Card2/GlodShow/GoldImage"))
        mGoldImage = image->GetComponent<platform::Image>();
    if (platform::GameObject* text = UiParts::Child(root, "Card2/GlodShow/GoldNumber"))
        mGoldNumberText = text->GetComponent<platform::Text>();
    platform::GameObject* trade = UiParts::Child(root, "TradeButton");
    mVideoButton = RewardVideoButton::Collect(trade);
    if (auto* button = trade ? trade->GetComponent<platform::Button>() : nullptr)
        button->onClick().AddListener([this] { OnClickTrade(); }, this);
    if (platform::GameObject* close = UiParts::Child(root, "CloseButton"))
        if (auto* button = close->GetComponent<platform::Button>())
            button->onClick().AddListener([this] { ShotThis(); }, this);
    ConnectRoster();
}

// Without a roster instance nothing is connected, so this has to run again once one exists. A
// repeated call replaces the earlier callback. The Ref lets an offer that arrives after the panel
// is gone fall through without effect.
void GetSynthesisPanel::ConnectRoster() {
    if (RobotTeamManager* roster = RobotTeamManager::mInstance)
        roster->mShowTradeOffer = [panel =
                                       platform::Ref<GetSynthesisPanel>(this)](const TeamTradeOffer& offer) {
            if (GetSynthesisPanel* p = panel.get()) p->ShowOffer(offer);
        };
}

void GetSynthesisPanel::Update() {
    // Readiness is polled on each update because a video can become available, or stop being so,
    // while the offer is showing.
    mVideoButton.Refresh(GetTeamPanel::HaveRewardVideo(), mVideoFalseColor);
}

bool GetSynthesisPanel::IsOpen() const {
    return GetTeamPanel::IsPanelOpen(*this);
}

// ---------------------------------------------------------------------------------------------------------
// Offering

void GetSynthesisPanel::ShowOffer(const TeamTradeOffer& offer) {
    if (offer.mKind == TeamTradeOffer::Kind::Gold)
        GetSynthesis(offer.mTeam.get(), offer.mGoldNumber);
    else
        GetSynthesis2(offer.mTeam.get(), offer.mOfferedTemplate.get());
}

void GetSynthesisPanel::SetOfferedTeam(RobotTeam& team) {
    // Must come before mTeam is overwritten: RestoreGrid uses mTeam to find the team whose dimming
    // it undoes.
    RestoreGrid();
    mTeam = &team;
    mCard1.Show(team, 0, GetTeamPanel::kLevelPrefix, mTeamLevelSprite);
}

void GetSynthesisPanel::Present() {
    GetTeamPanel::OpenPanel(*this, "Show");
    RobotTeam* team = mTeam.get();
    if (!team) return;
    // The team dangles as if picked up; the teams it could not merge with are dimmed.
    team->SetHeld(true);
    if (RobotGridManager* grid = RobotGridManager::mInstance) grid->mMaterialsTm(*team);
    // Records that an undo is due, so that RestoreGrid acts exactly once for this offer.
    mIsDimmed = true;
}

void GetSynthesisPanel::GetSynthesis(RobotTeam* team, int goldNumber) {
    if (!team) return;
    SetOfferedTeam(*team);
    mIsTradeGold = true;
    mGoldNumber = goldNumber;
    UiParts::SetShown(mGoldShow, true);
    UiParts::SetShown(mTeamShow, false);
    if (platform::Image* image = mGoldImage.get()) image->SetSprite(mGoldProp);
    if (platform::Text* text = mGoldNumberText.get()) text->SetText(std::to_string(goldNumber));
    Present();
}

void GetSynthesisPanel::GetSynthesis2(RobotTeam* team, RobotTeam* team2) {
    if (!team) return;
    SetOfferedTeam(*team);
    mIsTradeGold = false;
    mTeam2 = team2;
    // The id is copied so that acceptance does not depend on the template still existing when the
    // video ends. Zero means there is no team to hand over.
    mTeam2ID = team2 ? team2->mTeamID : 0;
    UiParts::SetShown(mTeamShow, true);
    UiParts::SetShown(mGoldShow, false);
    if (team2) mCard2.Show(*team2, 0, GetTeamPanel::kLevelPrefix, mTeamLevelSprite);
    Present();
}

// ---------------------------------------------------------------------------------------------------------
// Accepting and closing

void GetSynthesisPanel::OnClickTrade() {
    if (!IsOpen()) return;
    // The reward arrives later, when the panel may already be destroyed, so the callback holds a
    // Ref and not a bare this.
    GetTeamPanel::ShowRewardVideo([panel = platform::Ref<GetSynthesisPanel>(this)] {
        if (GetSynthesisPanel* p = panel.get()) p->PlayVideoSuccess();
    });
}

// Everything is checked again because the panel may have closed, or the team may have left the
// grid, while the video ran.
void GetSynthesisPanel::PlayVideoSuccess() {
    if (!IsOpen()) return;
    RobotGridManager* grid = RobotGridManager::mInstance;
    RobotTeam* team = mTeam.get();
    if (!grid || !team || !GetTeamPanel::IsPlaced(*team)) {
        // Merged or released meanwhile: there is nothing left to give, so nothing is paid.
        platform::Log::Warning("GetSynthesisPanel: the offered team is no longer on the grid; no trade");
        ShotThis();
        return;
    }
    // Done while the team still exists, so the grid is restored through it. The later ShotThis
    // then finds mIsDimmed false and only closes the panel.
    RestoreGrid();
    // Destroyed at once and not deferred, so the team is already gone when the grid is saved and
    // before a replacement is placed. The local pointer must not be used after this line.
    platform::Object::DestroyImmediate(&team->gameObject());
    grid->SaveGridRobotTeam();
    if (mIsTradeGold)
        GetTeamPanel::AddMoney(mGoldNumber);
    else if (mTeam2ID != 0)
        grid->AddRobotTeamToGridFroce(mTeam2ID);
    ShotThis();
    GetTeamPanel::RefreshMainPanel();
}

void GetSynthesisPanel::RestoreGrid() {
    if (!mIsDimmed) return;
    // Cleared before any work, so repeated calls from ShotThis or SetOfferedTeam do nothing.
    mIsDimmed = false;
    RobotGridManager* grid = RobotGridManager::mInstance;
    if (!grid) return;
    if (RobotTeam* team = mTeam.get()) {
        grid->mMaterialsTmShot(*team);
        return;
    }
    // The offered team is gone: only the others' looks are left to undo.
    for (const auto& ref : grid->mGridList) {
        RobotGrid* slot = ref.get();
        if (!slot) continue;
        if (RobotTeam* other = slot->team()) other->RestoreUnitMaterials();
        slot->UpdateGrid();
    }
}

// Can be called repeatedly: the grid is restored once, and the panel closes only if it is shown.
void GetSynthesisPanel::ShotThis() {
    RestoreGrid();
    if (IsShown()) GetTeamPanel::ClosePanel(*this);
}

}  // namespace Vantor
