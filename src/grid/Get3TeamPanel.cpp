/*
 * Places the teams of a pack on the grid, keeps them hidden, and lets the player open the pack and
 * collect them. Build and Awake set the panel up; each pack then goes through GetTeams, Open3Pack
 * and OnClickBack, the last two wired to buttons and ignored unless the panel is open. mTeamList
 * carries the teams from GetTeams to the collect sequence, which shows them and empties the list.
 * Whether the pack is open is read from the Cards object, not from a separate flag.
 */
#include "grid/Get3TeamPanel.h"

#include "battle/RobotTeam.h"
#include "core/UiBuilder.h"
#include "core/UiParts.h"
#include "grid/RobotGridManager.h"
#include "platform/anim/Animator.h"
#include "platform/kernel/GameObject.h"
#include "platform/tween/Sequence.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace Vantor {

using platform::Color;
using platform::Vector2;

namespace {

// Build names the cards with this and Awake finds them by it, so both stay in step.
std::string CardName(int index) {
    return "Card" + std::to_string(index);
}

}  // namespace

// A new setting has to be added to this list, or copies of the panel get its default value.
Get3TeamPanel::Get3TeamPanel(const Get3TeamPanel& other)
    : ComponentT(other), mTeamLevelSprite(other.mTeamLevelSprite) {}

Get3TeamPanel& Get3TeamPanel::Build(platform::Transform& canvas, const std::string& name) {
    platform::GameObject& root = UiBuilder::Stretch(canvas, name);
    root.AddComponent<platform::Animator>().SetController(kController);
    platform::Transform& t = root.transform();

    UiBuilder::FullImage(t, "Backdrop", "ui/white", Color(0, 0, 0, 0.72f));
    UiBuilder::Label(t, "Title", "NEW TEAMS", {0.5f, 0.5f}, {0, 620}, {1000, 140}, 96);

    platform::Image& pack = UiBuilder::Image(t, "Pack", "", {0.5f, 0.5f}, {0, 120}, {560, 560});
    UiBuilder::Button(pack.transform(), "OpenButton", "ui/button_green", "OPEN", {0.5f, 0.5f}, {0, -440},
                      {380, 140}, Color::white());

    platform::GameObject& cards = UiBuilder::Widget(t, "Cards", {0.5f, 0.5f}, {0, 100}, {1040, 500});
    // The cards stand at x = -340, 0 and 340; at 320 wide they leave gaps of 20 and span 1000 of
    // the row's 1040.
    for (int i = 0; i < kCardCount; ++i)
        RevealCard::Build(cards.transform(), CardName(i), {static_cast<float>((i - 1) * 340), 0}, {320, 470},
                          "ui/card_bg_normal");
    cards.SetActive(false);

    UiBuilder::Button(t, "BackButton", "ui/button_green", "COLLECT", {0.5f, 0.5f}, {0, -440}, {420, 140},
                      Color::white())
        .gameObject()
        .SetActive(false);

    // Added once the tree is complete, so the parts that Awake looks up by name already exist.
    Get3TeamPanel& panel = root.AddComponent<Get3TeamPanel>();
    root.SetActive(false);
    return panel;
}

void Get3TeamPanel::Awake() {
    BasePanel::Awake();
    // A list set beforehand or copied from another panel is kept. The default has seven entries,
    // with level 1 at index 0.
    if (mTeamLevelSprite.empty())
        for (int level = 1; level <= 7; ++level)
            mTeamLevelSprite.push_back("ui/level_" + std::to_string(level));
    const platform::GameObject& root = gameObject();
    mBackdrop = UiParts::Child(root, "Backdrop");
    mPack = UiParts::Child(root, "Pack");
    mPackIcon = mPack ? mPack->GetComponent<platform::Image>() : nullptr;
    mCardsRoot = UiParts::Child(root, "Cards");
    mBackButton = UiParts::Child(root, "BackButton");
    mCards.clear();
    for (int i = 0; i < kCardCount; ++i)
        mCards.push_back(RevealCard::Collect(UiParts::Child(root, "Cards/" + CardName(i))));

    if (platform::GameObject* open = UiParts::Child(root, "Pack/OpenButton"))
        if (auto* button = open->GetComponent<platform::Button>())
            button->onClick().AddListener([this] { Open3Pack(); }, this);
    if (platform::GameObject* back = mBackButton.get())
        if (auto* button = back->GetComponent<platform::Button>())
            button->onClick().AddListener([this] { OnClickBack(); }, this);
    if (platform::Animator* anim = animator())
        anim->AddEventHandler("ChangeToFront", *this, [this] { ChangeToFront(); });
}

bool Get3TeamPanel::IsOpen() const {
    return GetTeamPanel::IsPanelOpen(*this);
}

bool Get3TeamPanel::IsPackOpened() const {
    const platform::GameObject* cards = mCardsRoot.get();
    return cards && cards->activeSelf();
}

bool Get3TeamPanel::IsBackdropShown() const {
    return UiParts::IsActive(mBackdrop);
}

void Get3TeamPanel::RevealAll() {
    for (const auto& ref : mTeamList) {
        RobotTeam* team = ref.get();
        // Teams that are gone or already visible are skipped, so "ShowUp" is not fired twice for
        // one team.
        if (!team || team->gameObject().activeSelf()) continue;
        team->gameObject().SetActive(true);
        team->FireTrigger("ShowUp");
    }
}

void Get3TeamPanel::GetTeams(const std::vector<int>& team_ids, const std::string& pack_icon) {
    // An earlier pack still appearing finishes at once; one never collected shows up now.
    platform::Tween::Kill(kCollectId, true);
    // Has to run before mTeamList is cleared below: the list is how this panel reaches the hidden
    // teams of a pack that was never collected, and without it they would stay hidden.
    RevealAll();

    GetTeamPanel::OpenPanel(*this, "Show");
    if (platform::Image* icon = mPackIcon.get()) icon->SetSprite(pack_icon);
    UiParts::SetShown(mPack, true);
    UiParts::SetShown(mCardsRoot, false);
    UiParts::SetShown(mBackButton, false);
    mTeamList.clear();

    RobotGridManager* grid = RobotGridManager::mInstance;
    // One slot per card, judged only after all ids are placed. Refs are used so that a slot whose
    // team is destroyed by a later placement tests false. If the second of three ids finds no
    // room, cards 0 and 2 show and card 1 is hidden.
    std::vector<platform::Ref<RobotTeam>> card_team(mCards.size());
    for (size_t i = 0; i < team_ids.size(); ++i) {
        RobotTeam* team = grid ? grid->AddRobotTeamToGridFroce(team_ids[i]) : nullptr;
        if (!team) continue;
        mTeamList.emplace_back(team);
        team->gameObject().SetActive(false);
        // Ids beyond the third get no card, but their teams are still placed, hidden and collected
        // with the others.
        if (i < mCards.size()) {
            card_team[i] = team;
            mCards[i].Show(*team, 0, kLevelPrefix, mTeamLevelSprite);
        }
    }
    // A card shows only a team the player really got: an id without room, or a team the next id of the same
    // pack replaced, leaves its card out.
    for (size_t i = 0; i < mCards.size(); ++i)
        UiParts::SetShown(mCards[i].mRoot, static_cast<bool>(card_team[i]));
    GetTeamPanel::HideMainPanel();
}

void Get3TeamPanel::Open3Pack() {
    if (!IsOpen()) return;
    if (platform::Animator* anim = animator()) anim->SetTrigger("Open");
    // The parts are switched here and not by the animation, so the pack opens even when there is
    // no animator.
    UiParts::SetShown(mPack, false);
    UiParts::SetShown(mCardsRoot, true);
    UiParts::SetShown(mBackButton, true);
    GetTeamPanel::HideMainPanel();
}

void Get3TeamPanel::OnClickBack() {
    if (!IsOpen()) return;
    GetTeamPanel::ClosePanel(*this);
    platform::Sequence collect = platform::Sequence::Create();
    // Three teams appear at 0, 0.2 and 0.4 seconds, and the list is cleared at 0.6. The main panel
    // returns at once without waiting for them.
    for (const platform::Ref<RobotTeam>& ref : mTeamList) {
        // The Ref is copied because the callback runs later, when the team may be gone or the list
        // changed.
        collect.AppendCallback([ref] {
            if (RobotTeam* team = ref.get()) {
                team->gameObject().SetActive(true);
                team->FireTrigger("ShowUp");
            }
        });
        collect.AppendInterval(kShowUpInterval);
    }
    collect.AppendCallback([panel = platform::Ref<Get3TeamPanel>(this)] {
        if (Get3TeamPanel* p = panel.get()) p->mTeamList.clear();
    });
    // The id lets GetTeams finish this sequence before it fills the list again; left running, the
    // last callback would clear the teams of the new pack.
    collect.SetId(kCollectId);
    GetTeamPanel::ShowMainPanel();
    GetTeamPanel::RefreshMainPanel();
}

void Get3TeamPanel::ChangeToFront() {
    GetTeamPanel::PlayClip("mCarClip", transform());
}

}  // namespace Vantor
