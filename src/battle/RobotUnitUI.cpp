/*
 * Lays out a row of star images on a canvas, then fills the stars, moves the row over a world
 * point and hides it later through a tween. Create makes the named children before it adds the
 * component, because Awake finds them by those names. Showing and hiding share one tween id, so a
 * new update or a new delay replaces the hide still pending.
 */
#include "battle/RobotUnitUI.h"

#include "battle/RobotTeam.h"
#include "core/UiBuilder.h"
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

RobotUnitUI* RobotUnitUI::mInstance = nullptr;

namespace {

constexpr const char* kRow = "Stars";

template <class T>
T* Part(const platform::Transform& root, const std::string& path) {
    platform::Transform* t = root.Find(path);
    return t ? t->gameObject().GetComponent<T>() : nullptr;
}

}  // namespace

RobotUnitUI& RobotUnitUI::Create(int sort_order) {
    platform::Canvas& canvas = UiBuilder::Canvas("RobotUnitUI", sort_order);
    platform::Transform& root = canvas.transform();
    platform::GameObject& row = UiBuilder::Widget(root, kRow, {0.5f, 0.5f}, {0, 0}, {260, 52});
    for (int i = 0; i < kStarCount; ++i) {
        // Centres are 52 apart around the middle star: i = 0 gives x = -104, i = 2 gives 0 and i =
        // 4 gives 104.
        platform::Image& star =
            UiBuilder::Image(row.transform(), "Star" + std::to_string(i), "", {0.5f, 0.5f},
                             {static_cast<float>((i - 2) * 52), 0}, {48, 48});
        // The stars float over the field: they never take the pointer.
        star.SetRaycastTarget(false);
    }
    row.SetActive(false);
    return root.gameObject().AddComponent<RobotUnitUI>();
}

void RobotUnitUI::Awake() {
    mInstance = this;
    mRect = Part<platform::RectTransform>(transform(), kRow);
    mStarIcon.clear();
    // A star that is not found still takes an entry, so an index in the list stays the star's
    // number.
    for (int i = 0; i < kStarCount; ++i)
        mStarIcon.emplace_back(
            Part<platform::Image>(transform(), std::string(kRow) + "/Star" + std::to_string(i)));
}

void RobotUnitUI::OnDestroy() {
    platform::Tween::Kill(kHideDelayId);
    // Another instance may have taken the pointer in its own Awake; it must not be cleared then.
    if (mInstance == this) mInstance = nullptr;
}

bool RobotUnitUI::IsShown() const {
    const platform::RectTransform* rect = mRect.get();
    return rect && rect->gameObject().activeSelf();
}

void RobotUnitUI::UpdateUI(const platform::Vector3& position, const RobotTeam& team) {
    // A team id of 1203 shows level 3.
    UpdateUI(position, team.mTeamID % 100);
}

void RobotUnitUI::UpdateUI(const platform::Vector3& position, int level) {
    // Level 3 fills stars 0 to 2. Zero or a negative level leaves the row empty, and a level above
    // the star count fills it.
    for (size_t i = 0; i < mStarIcon.size(); ++i)
        if (platform::Image* star = mStarIcon[i].get())
            star->SetSprite(static_cast<int>(i) < level ? mStarNormal : mStarEmpty);
    platform::Tween::Kill(kHideDelayId);
    if (platform::RectTransform* rect = mRect.get()) rect->gameObject().SetActive(true);
    Place(position);
}

void RobotUnitUI::Place(const platform::Vector3& position) {
    platform::RectTransform* rect = mRect.get();
    platform::Camera* camera = mCamera ? mCamera.get() : platform::Camera::main();
    // Without a row or a camera the position stays as it was, though UpdateUI has already shown
    // the row.
    if (!rect || !camera) return;
    const platform::Vector3 s = camera->WorldToScreenPoint(position);
    const float width = static_cast<float>(platform::Screen::width());
    const float height = static_cast<float>(platform::Screen::height());
    // Screen pixels from the screen's centre, in the canvas's own units (it may be scaled to the window).
    const platform::Canvas* canvas = rect->canvas();
    const float scale = canvas && canvas->scaleFactor() > 0 ? canvas->scaleFactor() : 1.0f;
    // On a 1920 x 1080 screen at scale 2, a point at the centre with an offset of 0.15 in y lands
    // 162 pixels up, which is 81 canvas units.
    rect->SetAnchoredPosition(
        {(s.x - width / 2 + mOffset.x * width) / scale, (s.y - height / 2 + mOffset.y * height) / scale});
}

void RobotUnitUI::HideDelay(float delay) {
    platform::Tween::Kill(kHideDelayId);
    // The callback holds a reference it can test rather than a bare pointer, so it does nothing if
    // the component has gone.
    const platform::Ref<RobotUnitUI> self(this);
    platform::Sequence hide = platform::Sequence::Create();
    hide.AppendInterval(delay).AppendCallback([self] {
        if (RobotUnitUI* ui = self.get())
            if (platform::RectTransform* rect = ui->mRect.get()) rect->gameObject().SetActive(false);
    });
    hide.SetId(kHideDelayId);
    hide.SetLink(gameObject());
}

}  // namespace Vantor
