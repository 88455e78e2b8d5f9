/*
 * Builds and runs the gallery that announces a newly unlocked team. Build creates the cards, and
 * Awake collects their parts by path into mCards, whose order is the card index used everywhere
 * else. UnlockTeam opens the panel, takes icons and names from the roster's templates, and lights
 * the cards whose ids are in the roster's mUnlockTeam. OnClickBack closes it and brings the main
 * panel back.
 */
#include "grid/UnlockTeamPanel.h"

#include "battle/BattleTable.h"
#include "battle/RobotTeam.h"
#include "core/UiBuilder.h"
#include "core/UiParts.h"
#include "grid/GetTeamPanel.h"
#include "grid/RobotTeamManager.h"
#include "grid/UnLockCardClip.h"
#include "hub/MainUI.h"
#include "platform/anim/Animator.h"
#include "platform/kernel/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <algorithm>

namespace Vantor {

using platform::Color;
using platform::Vector2;

namespace {

constexpr Vector2 kCardSize{290, 380};

// The path is relative to the panel's root and must match the names Build gives the cards.
std::string CardPath(int index) {
    return "Cards/Card" + std::to_string(index);
}

/// The level-1 team id of gallery card `index` (kinds 1 to 7).
int KindId(int index) {
    // Index 0 gives 101 and index 6 gives 701, following the roster's rule of kind * 100 + level.
    return (index + 1) * 100 + 1;
}

// Serves both images and texts. An empty ref is skipped, so PaintCard need not ask which parts a
// card has; spare cards are built without a star.
template <class G>
void Tint(const platform::Ref<G>& ref, const Color& color) {
    if (G* graphic = ref.get()) graphic->SetColor(color);
}

}  // namespace

// Only the lock colour is carried over; the part refs belong to the source's own widgets, and
// Awake finds the copy's.
UnlockTeamPanel::UnlockTeamPanel(const UnlockTeamPanel& other)
    : ComponentT(other), mLockColor(other.mLockColor) {}

UnlockTeamPanel& UnlockTeamPanel::Build(platform::Transform& canvas, const std::string& name) {
    platform::GameObject& root = UiBuilder::Stretch(canvas, name);
    root.AddComponent<platform::Animator>().SetController(kController);
    platform::Transform& t = root.transform();

    UiBuilder::FullImage(t, "Backdrop", "ui/white", Color(0, 0, 0, 0.8f));
    UiBuilder::Label(t, "Title", "NEW TEAM UNLOCKED!", {0.5f, 0.5f}, {0, 780}, {1040, 140}, 84);

    platform::GameObject& cards = UiBuilder::Widget(t, "Cards", {0.5f, 0.5f}, {0, 60}, {1000, 1240});
    for (int i = 0; i < kCardCount; ++i) {
        // Three columns 320 apart, with rows 410 apart going down: card 0 lies at (-320, 410),
        // card 5 at (320, 0) and card 7 at (0, -410).
        const Vector2 at{static_cast<float>((i % 3 - 1) * 320), static_cast<float>((1 - i / 3) * 410)};
        platform::GameObject& card =
            UiBuilder::Widget(cards.transform(), "Card" + std::to_string(i), {0.5f, 0.5f}, at, kCardSize);
        platform::Transform& c = card.transform();
        // Cards from kKindCount on stand for no team kind. They get a fixed mystery face here,
        // while the others start blank and receive theirs from FillFaces at each opening.
        const bool spare = i >= kKindCount;
        UiBuilder::Image(c, "Mask", "ui/gallery_card", {0.5f, 0.5f}, {0, 0}, kCardSize);
        UiBuilder::Decor(c, "Icon", spare ? "ui/gallery_mystery" : "", {0.5f, 0.5f}, {0, 40}, {210, 210});
        UiBuilder::Label(c, "Name", spare ? "???" : "", {0.5f, 0.5f}, {0, -130}, {280, 64}, 40);
        if (!spare) UiBuilder::Decor(c, "Star", "ui/gallery_star", {0.5f, 0.5f}, {105, 150}, {60, 60});
        UiBuilder::Label(c, "NewTag", "NEW", {0.5f, 0.5f}, {-90, 160}, {120, 56}, 42, true,
                         Color::FromRgb(0xffd23c))
            .gameObject()
            .SetActive(false);
    }

    UiBuilder::Button(t, "BackButton", "ui/button_green", "OK", {0.5f, 0.5f}, {0, -760}, {380, 140},
                      Color::white());

    UnlockTeamPanel& panel = root.AddComponent<UnlockTeamPanel>();
    // UnLockCardClip looks for an animator on its own object in Awake, so the Animator must
    // already have been added to the root above.
    root.AddComponent<UnLockCardClip>();
    root.SetActive(false);
    return panel;
}

void UnlockTeamPanel::Awake() {
    BasePanel::Awake();
    const platform::GameObject& root = gameObject();
    mBackdrop = UiParts::Child(root, "Backdrop");
    mTitle = UiParts::ChildComponent<platform::Text>(root, "Title");
    mCards.clear();
    for (int i = 0; i < kCardCount; ++i) {
        const std::string path = CardPath(i);
        // The braces fill GalleryCard by position, so this order has to follow the order of its
        // members.
        mCards.push_back({UiParts::ChildComponent<platform::Image>(root, path + "/Mask"),
                          UiParts::ChildComponent<platform::Image>(root, path + "/Icon"),
                          UiParts::ChildComponent<platform::Text>(root, path + "/Name"),
                          UiParts::ChildComponent<platform::Image>(root, path + "/Star"),
                          UiParts::Child(root, path + "/NewTag")});
    }
    if (auto* back = UiParts::ChildComponent<platform::Button>(root, "BackButton"))
        back->onClick().AddListener([this] { OnClickBack(); }, this);
}

bool UnlockTeamPanel::IsOpen() const {
    return GetTeamPanel::IsPanelOpen(*this);
}

bool UnlockTeamPanel::IsBackdropShown() const {
    return UiParts::IsActive(mBackdrop);
}

// Reads the state back from the icon's colour, which PaintCard sets to exactly white for a lit
// card. UnlockTeam does not repaint card 0, so that card's answer rests on the colour it already
// had.
bool UnlockTeamPanel::IsCardLit(int index) const {
    if (index < 0 || index >= static_cast<int>(mCards.size())) return false;
    const platform::Image* icon = mCards[static_cast<size_t>(index)].mIcon.get();
    return icon && icon->color() == Color::white();
}

void UnlockTeamPanel::PaintCard(const GalleryCard& card, bool lit) const {
    const Color color = lit ? Color::white() : mLockColor;
    Tint(card.mMask, color);
    Tint(card.mIcon, color);
    Tint(card.mName, color);
    Tint(card.mStar, color);
    if (platform::Text* name = card.mName.get()) name->SetOutline(lit);
}

// Only reads the level-1 templates that GetBlockTeam returns; they are the roster's own objects,
// not copies. Without a roster, or for a kind without a template, the card keeps the face it had.
void UnlockTeamPanel::FillFaces() const {
    RobotTeamManager* roster = RobotTeamManager::mInstance;
    if (!roster) return;
    for (int i = 0; i < kKindCount && i < static_cast<int>(mCards.size()); ++i) {
        const RobotTeam* kind = roster->GetBlockTeam(KindId(i));
        if (!kind) continue;
        const GalleryCard& card = mCards[static_cast<size_t>(i)];
        if (platform::Image* icon = card.mIcon.get(); icon && !kind->mTeamIconSprite.empty())
            icon->SetSprite(kind->mTeamIconSprite.front());
        if (platform::Text* name = card.mName.get()) name->SetText(kind->mTeamName);
    }
}

// Adds nothing to the roster. The NEW tag follows team_id, but the lighting follows mUnlockTeam,
// so the id has to be listed there before this call or its card is tagged yet painted as locked.
// An id that is not the level-1 id of a gallery kind, such as 102, tags no card.
void UnlockTeamPanel::UnlockTeam(int team_id) {
    const std::string trigger = std::to_string(team_id);
    // An id the animations do not know still shows the gallery.
    const platform::Animator* anim = animator();
    // Triggers are named after the id, so 301 looks for a parameter called "301". A missing
    // animator, controller or parameter leads to "Show" instead.
    const bool known = anim && anim->controller() && anim->controller()->FindParameter(trigger) >= 0;
    GetTeamPanel::OpenPanel(*this, known ? trigger : "Show");
    if (platform::Text* title = mTitle.get())
        title->SetText(team_id == kSecondChapterId ? "CHAPTER 2 UNLOCKED!" : "NEW TEAM UNLOCKED!");

    FillFaces();
    const RobotTeamManager* roster = RobotTeamManager::mInstance;
    const std::vector<int> none;
    // Binding to the empty list avoids both a copy and a null check in the loop; without a roster
    // every card after the first is painted locked.
    const std::vector<int>& unlocked = roster ? roster->mUnlockTeam : none;
    for (int i = 0; i < static_cast<int>(mCards.size()); ++i) {
        const GalleryCard& card = mCards[static_cast<size_t>(i)];
        // Set for every card at each opening, which also clears the tag left by the previous one.
        // It comes before the skip below so that card 0 is covered too.
        UiParts::SetShown(card.mNewTag, i < kKindCount && KindId(i) == team_id);
        // Kind 1 is the player's from the start: its card keeps its look.
        if (i == 0) continue;
        // The index test keeps spare cards locked, since KindId would otherwise turn their index
        // into an id beyond the gallery's kinds.
        const bool lit =
            i < kKindCount && std::find(unlocked.begin(), unlocked.end(), KindId(i)) != unlocked.end();
        PaintCard(card, lit);
    }
    GetTeamPanel::HideMainPanel();
}

void UnlockTeamPanel::OnClickBack() {
    // A press while the panel is not open is dropped, so the main panel is not shown and refreshed
    // a second time.
    if (!IsOpen()) return;
    GetTeamPanel::ClosePanel(*this);
    GetTeamPanel::ShowMainPanel();
    GetTeamPanel::RefreshMainPanel();
    const BattleTable* table = BattleTable::mInstance;
    // CheckCource runs only when the table's current level equals mUnlockChapter02Level, and after
    // the main panel has been shown and refreshed.
    if (table && table->mLevel == table->mUnlockChapter02Level)
        if (MainUI* main = MainUI::mInstance) main->CheckCource();
}

}  // namespace Vantor
