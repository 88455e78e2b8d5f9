/*
 * Builds the loading screen in code and animates its progress bar. Awake publishes the instance
 * and creates the widgets; UpdateProgress starts a tween under a fixed id, and the tween feeds its
 * values to UpdatePercent, which stores the shown value and redraws fill, marker and text. The
 * stored value is also the start of the next run, so a call made in mid-run continues from where
 * the bar stands.
 */
#include "core/LoadingPanel.h"

#include "core/UiBuilder.h"
#include "platform/kernel/GameObject.h"
#include "platform/text/Localization.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <fmt/format.h>
#include <cmath>

namespace Vantor {

LoadingPanel* LoadingPanel::mInstance = nullptr;

namespace {
const platform::Color kBackground = platform::Color::FromRgb(0x2b6fb3);
const platform::Color kBarBack = platform::Color::FromRgb(0x173a5e);
const platform::Color kBarFill = platform::Color::FromRgb(0xffc928);
}  // namespace

void LoadingPanel::Awake() {
    mInstance = this;
    Build();
}

void LoadingPanel::OnDestroy() {
    // The tween's callback captures this object, so it is stopped before the object goes away.
    platform::Tween::Kill(kPercentTweenId);
    if (mInstance == this) mInstance = nullptr;
}

// Called from Awake, before other code can use the widget references. The spinner, the no-video
// message and the black cover are created inactive and stay hidden until something activates their
// objects.
void LoadingPanel::Build() {
    // The panel's object is the canvas root; everything else hangs under it.
    auto& canvas = gameObject().GetComponent<platform::Canvas>()
                       ? *gameObject().GetComponent<platform::Canvas>()
                       : gameObject().AddComponent<platform::Canvas>();
    canvas.SetReferenceResolution({1080, 1920});
    canvas.SetSortingOrder(1000);
    platform::Transform& root = transform();

    mBackGround = &UiBuilder::FullImage(root, "BackGround", "ui/loading_background", kBackground);
    mIcon = &UiBuilder::Image(root, "Icon", "ui/game_icon", {0.5f, 0.62f}, {0, 0}, {420, 420});
    UiBuilder::Label(root, "Title", "Quibbet", {0.5f, 0.47f}, {0, 0}, {900, 160}, 120);

    platform::GameObject& progress = UiBuilder::Widget(root, "Progress", {0.5f, 0.18f}, {0, 0}, {860, 160});
    mProgressRoot = &progress;
    UiBuilder::Image(progress.transform(), "BarBack", "ui/bar_back", {0.5f, 0.5f}, {0, 0}, {820, 56},
                     kBarBack);
    platform::Image& bar = UiBuilder::Image(progress.transform(), "Bar", "ui/bar_fill", {0.5f, 0.5f}, {0, 0},
                                            {800, 40}, kBarFill);
    // The Filled type lets UpdatePercent reveal part of the image through the fill amount while
    // the 800-wide rectangle keeps its size, so the children anchored to its ends stay put.
    bar.SetType(platform::ImageType::Filled);
    bar.SetFillMethod(platform::FillMethod::Horizontal);
    bar.SetFillAmount(0);
    mProgressBar = &bar;
    // BarL and BarR are small empty widgets anchored at the bar's left and right ends;
    // UpdatePercent takes the distance between them as the marker's full travel.
    BarL = &platform::RectTransform::Ensure(
        UiBuilder::Widget(bar.transform(), "BarL", {0.0f, 0.5f}, {0, 0}, {2, 2}));
    BarR = &platform::RectTransform::Ensure(
        UiBuilder::Widget(bar.transform(), "BarR", {1.0f, 0.5f}, {0, 0}, {2, 2}));
    platform::Image& marker =
        UiBuilder::Image(bar.transform(), "BarBegin", "ui/bar_marker", {0.0f, 0.5f}, {0, 0}, {64, 64});
    mProgressBarBegin = &marker;
    mProgressText =
        &UiBuilder::Label(progress.transform(), "Percent", "0%", {0.5f, 0.5f}, {0, 90}, {400, 90}, 64);

    platform::GameObject& spinner = UiBuilder::Widget(root, "Circle", {0.5f, 0.1f}, {0, 0}, {120, 120});
    UiBuilder::Image(spinner.transform(), "Spinner", "ui/spinner", {0.5f, 0.5f}, {0, 0}, {120, 120});
    spinner.SetActive(false);
    mCircleRoot = &spinner;

    platform::GameObject& no_video = UiBuilder::Widget(root, "NoVideo", {0.5f, 0.5f}, {0, 0}, {800, 200});
    UiBuilder::Label(no_video.transform(), "Text", "No video available, try again later", {0.5f, 0.5f},
                     {0, 0}, {800, 200}, 48, false);
    no_video.SetActive(false);
    mNoVideoRoot = &no_video;

    // Starts with alpha 0 as well as inactive, so showing it takes both steps: activating the
    // object and raising the alpha, as LoadGame::Start does.
    platform::Image& black =
        UiBuilder::FullImage(root, "BlackPanel", "ui/white", platform::Color(0, 0, 0, 0));
    black.gameObject().SetActive(false);
    mBlackPanel = &black;
}

void LoadingPanel::UpdateProgress(float percent, const std::string& step_name) {
    // Ends the previous run first, so that two tweens don't drive the bar at once; the value it
    // reached remains in mCurrentPercent.
    platform::Tween::Kill(kPercentTweenId);
    mCurrentStep = platform::Localization::GetTermTranslation(step_name);
    const float from = mCurrentPercent;
    // Duration grows with distance, which keeps the pace constant: from 0.2 to 0.7 at speed 10
    // takes 0.05 seconds. A speed of zero or less gives a duration of 0 instead of a division by
    // zero or a negative time.
    const float seconds = mSpeed > 0 ? std::fabs(percent - from) / mSpeed : 0.0f;
    platform::Tween::Value(from, percent, seconds, [this](float p) { UpdatePercent(p); })
        .SetId(kPercentTweenId)
        .SetLink(*this);
}

// Serves as the tween's step and can also be called directly; a direct call doesn't stop a running
// tween, whose next step replaces the value. Each widget is checked first, so a missing one is
// skipped and the rest still update.
void LoadingPanel::UpdatePercent(float p) {
    mCurrentPercent = p;
    if (auto* bar = mProgressBar.get()) bar->SetFillAmount(p);
    if (auto* marker = mProgressBarBegin.get()) {
        const float left = BarL ? BarL->transform().position().x : 0.0f;
        const float right = BarR ? BarR->transform().position().x : 0.0f;
        platform::RectTransform::Ensure(marker->gameObject()).SetAnchoredPosition({(right - left) * p, 0});
    }
    // Rounds to a whole percent, so 0.99 shows 99% and 0.996 already shows 100%.
    if (auto* text = mProgressText.get()) text->SetText(fmt::format("{:.0f}%", p * 100.0f));
}

void LoadingPanel::Show() {
    gameObject().SetActive(true);
}
void LoadingPanel::Hide() {
    gameObject().SetActive(false);
}
bool LoadingPanel::IsShown() const {
    return gameObject().activeInHierarchy();
}

}  // namespace Vantor
