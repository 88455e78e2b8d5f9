/*
 * Builds the floating team badge and drives it afterwards. Create lays out the widget tree, and
 * Awake finds the parts again by their child paths, so the names in both must agree. UpdateUI
 * serves a team being handled and MergeTeam a finished merge; both cancel the pending hide,
 * activate the badge, set its stars and place it. UpdateUI leaves the badge up until HideDelay is
 * called, while MergeTeam schedules its own hide. The hide timer is shared through kHideDelayId.
 */
#include "grid/RobotTeamUI.h"

#include "battle/RobotTeam.h"
#include "core/UiBuilder.h"
#include "core/UiParts.h"
#include "platform/anim/Animator.h"
#include "platform/kernel/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <string>

namespace Vantor {

RobotTeamUI* RobotTeamUI::mInstance = nullptr;

namespace {

constexpr const char* kStarController = "TeamStar";

platform::Image& BadgeImage(platform::Transform& parent, const std::string& name, const std::string& sprite,
                            platform::Vector2 position, platform::Vector2 size) {
    // The badge floats over the grid: it must never take the pointer from it.
    return UiBuilder::Decor(parent, name, sprite, {0.5f, 0.5f}, position, size);
}

}  // namespace

// The part refs and mCamera stay empty in the copy: Awake fills the parts, and Place falls back to
// the main camera until a camera is set.
RobotTeamUI::RobotTeamUI(const RobotTeamUI& other)
    : ComponentT(other),
      mOffset(other.mOffset),
      mStarNormal(other.mStarNormal),
      mStarEmpty(other.mStarEmpty),
      mUpgradeSprite(other.mUpgradeSprite),
      mOKSprite(other.mOKSprite),
      mErrorSprite(other.mErrorSprite) {}

// The component is added last, so the whole tree exists by the time its Awake looks for the parts.
// It sits on the root rather than on "Badge", because Show and Hide switch "Badge" on and off.
RobotTeamUI& RobotTeamUI::Create(int sort_order) {
    platform::Canvas& canvas = UiBuilder::Canvas("RobotTeamUI", sort_order);
    platform::Transform& root = canvas.transform();
    platform::GameObject& badge = UiBuilder::Widget(root, "Badge", {0.5f, 0.5f}, {0, 0}, {280, 170});
    BadgeImage(badge.transform(), "Back", "badge_back", {0, 0}, {280, 170});
    BadgeImage(badge.transform(), "TeamIcon", "", {-60, 22}, {110, 110});
    BadgeImage(badge.transform(), "Status", "", {80, 40}, {72, 72});
    platform::GameObject& stars =
        UiBuilder::Widget(badge.transform(), "Stars", {0.5f, 0.5f}, {0, -58}, {250, 48});
    for (int i = 0; i < kStarCount; ++i) {
        // Steps of 50 centred on the middle star: indices 0 to 4 give x = -100, -50, 0, 50, 100.
        platform::Image& star = BadgeImage(stars.transform(), "Star" + std::to_string(i), "",
                                           {static_cast<float>((i - 2) * 50), 0}, {46, 46});
        star.gameObject().AddComponent<platform::Animator>().SetController(kStarController);
    }
    badge.SetActive(false);
    return root.gameObject().AddComponent<RobotTeamUI>();
}

void RobotTeamUI::Awake() {
    mInstance = this;
    mRect = UiParts::ChildComponent<platform::RectTransform>(transform(), "Badge");
    mTeamIcon = UiParts::ChildComponent<platform::Image>(transform(), "Badge/TeamIcon");
    mMoveOKIcon = UiParts::ChildComponent<platform::Image>(transform(), "Badge/Status");
    // Both lists are emptied and refilled in step, so index i means the same star in each;
    // SetStars and FireStar count on that.
    mStarIcon.clear();
    mStarAnimator.clear();
    for (int i = 0; i < kStarCount; ++i) {
        const std::string path = "Badge/Stars/Star" + std::to_string(i);
        mStarIcon.emplace_back(UiParts::ChildComponent<platform::Image>(transform(), path));
        mStarAnimator.emplace_back(UiParts::ChildComponent<platform::Animator>(transform(), path));
    }
}

void RobotTeamUI::OnDestroy() {
    platform::Tween::Kill(kHideDelayId);
    // Cleared only when it still points here, so destroying another instance leaves the current
    // one registered.
    if (mInstance == this) mInstance = nullptr;
}

bool RobotTeamUI::IsShown() const {
    const platform::RectTransform* rect = mRect.get();
    return rect && rect->gameObject().activeSelf();
}

void RobotTeamUI::Show() {
    if (platform::RectTransform* rect = mRect.get()) rect->gameObject().SetActive(true);
}

void RobotTeamUI::Hide() {
    if (platform::RectTransform* rect = mRect.get()) rect->gameObject().SetActive(false);
}

// Converts world position to screen pixels, adds the offset, then expresses the result from the
// canvas centre in canvas units. Example: a 540 x 960 screen filled by a canvas of scale 0.5, with
// the slot at pixel (270, 480). The default offset adds 0.15 * 960 = 144 pixels in y, the centre
// is (270, 480), so the anchored position is (0, 144 / 0.5) = (0, 288). Without a badge rect or a
// camera the badge keeps its last position.
void RobotTeamUI::Place(const platform::Vector3& position) {
    platform::RectTransform* rect = mRect.get();
    platform::Camera* camera = mCamera ? mCamera.get() : platform::Camera::main();
    if (!rect || !camera) return;
    const platform::Vector3 point = camera->WorldToScreenPoint(position);
    const platform::Vector2 screen{static_cast<float>(platform::Screen::width()),
                                   static_cast<float>(platform::Screen::height())};
    const platform::Vector2 offset{mOffset.x * screen.x, mOffset.y * screen.y};
    // Screen pixels relative to the canvas centre, in the canvas's own units (it may be scaled to the
    // window).
    const platform::Canvas* canvas = rect->canvas();
    const platform::Rect area = canvas ? canvas->pixelRect() : platform::Screen::rect();
    // A missing canvas or a scale of zero counts as 1, which keeps the division below defined.
    const float scale = canvas && canvas->scaleFactor() > 0 ? canvas->scaleFactor() : 1.0f;
    const platform::Vector2 centre{area.x + area.width * 0.5f, area.y + area.height * 0.5f};
    const platform::Vector2 local{(point.x + offset.x - centre.x) / scale,
                                  (point.y + offset.y - centre.y) / scale};
    rect->SetAnchoredPosition(local);
}

// Level 3 fills stars 0 to 2 and empties 3 and 4. A level above 5 fills all five first, then the
// lines after the loop recolour the leading ones: level 6 turns star 0 red, level 7 turns stars 0
// and 1 red. Higher levels look like 7.
void RobotTeamUI::SetStars(int level) {
    for (size_t i = 0; i < mStarIcon.size(); ++i)
        if (platform::Image* star = mStarIcon[i].get())
            star->SetSprite(static_cast<int>(i) < level ? mStarNormal : mStarEmpty);
    if (level <= 5) return;
    if (!mStarIcon.empty() && mStarIcon[0]) mStarIcon[0]->SetSprite(mUpgradeSprite);
    if (mStarIcon.size() > 1 && mStarIcon[1])
        mStarIcon[1]->SetSprite(level > 6 ? mUpgradeSprite : mStarNormal);
}

// An index outside the star list is ignored, so callers may compute it from a level without
// checking the range.
void RobotTeamUI::FireStar(int index, const char* trigger) {
    if (index < 0 || index >= static_cast<int>(mStarAnimator.size())) return;
    if (platform::Animator* animator = mStarAnimator[index].get()) animator->SetTrigger(trigger);
}

void RobotTeamUI::UpdateUI(const platform::Vector3& position, const RobotTeam& team, bool is_move_ok,
                           bool is_upgrade_ok) {
    if (platform::Image* icon = mTeamIcon.get())
        icon->SetSprite(team.mTeamIconSprite.empty() ? std::string() : team.mTeamIconSprite[0]);
    // The merge sign takes priority: with is_upgrade_ok set, is_move_ok no longer matters.
    if (platform::Image* status = mMoveOKIcon.get())
        status->SetSprite(is_upgrade_ok ? mUpgradeSprite : is_move_ok ? mOKSprite : mErrorSprite);
    UpdateUI(position, team.Level());
}

// Levels up to 5 fire no trigger. From 6 on, the triggers for stars 0 and 1 follow the sprites
// SetStars has just chosen: "Red" and "Normal" at level 6, "Red" twice at 7.
void RobotTeamUI::UpdateUI(const platform::Vector3& position, int level) {
    SetStars(level);
    platform::Tween::Kill(kHideDelayId);
    Show();
    Place(position);
    if (level >= 6) {
        FireStar(0, "Red");
        FireStar(1, level == 6 ? "Normal" : "Red");
    }
}

// Animates only the star the merge has just gained: level 4 fires "Upgrade" on star 3, level 6
// "Upgrade_Red" on star 0, level 7 on star 1. A level below 1 fires nothing, yet the badge still
// appears and hides on time.
void RobotTeamUI::MergeTeam(const platform::Vector3& position, int level) {
    platform::Tween::Kill(kHideDelayId);
    Show();
    SetStars(level);
    if (level >= 1 && level <= 5)
        FireStar(level - 1, "Upgrade");
    else if (level >= 6)
        FireStar(level - 6, "Upgrade_Red");
    Place(position);
    HideDelay(kMergeBadgeSeconds);
}

void RobotTeamUI::HideDelay(float delay) {
    platform::Tween::Kill(kHideDelayId);
    // The callback runs later, so it holds a Ref and tests it instead of capturing the raw
    // pointer, which could outlive the badge.
    const platform::Ref<RobotTeamUI> self(this);
    platform::Sequence hide = platform::Sequence::Create();
    hide.AppendInterval(delay).AppendCallback([self] {
        if (RobotTeamUI* badge = self.get()) badge->Hide();
    });
    hide.SetId(kHideDelayId);
    hide.SetLink(gameObject());
}

}  // namespace Vantor
