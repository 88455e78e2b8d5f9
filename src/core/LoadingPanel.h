#pragma once

#include "platform/kernel/Component.h"
#include "platform/kernel/Ref.h"

#include <string>

namespace platform {
class Camera;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace platform

namespace Vantor {

/// The loading screen: a progress bar with its marker and percentage, a black cover used for the
/// fades between battles, and a busy spinner. It builds its widget tree itself and outlives the
/// loading scene.
class LoadingPanel : public platform::ComponentT<LoadingPanel> {
public:
    static LoadingPanel* mInstance;

    platform::Ref<platform::GameObject> mProgressRoot;
    platform::Ref<platform::Image> mProgressBar;
    platform::Ref<platform::Image> mProgressBarBegin;
    platform::Ref<platform::RectTransform> BarL;
    platform::Ref<platform::RectTransform> BarR;
    platform::Ref<platform::Text> mProgressText;
    platform::Ref<platform::Image> mBlackPanel;
    platform::Ref<platform::GameObject> mCircleRoot;
    platform::Ref<platform::Image> mBackGround;
    platform::Ref<platform::Image> mIcon;
    platform::Ref<platform::GameObject> mNoVideoRoot;
    platform::Ref<platform::Camera> mCamera;

    float mCurrentPercent = 0;
    /// Progress units per second.
    float mSpeed = 10;
    std::string mCurrentStep;

    /// Animation id of the bar's run towards its target.
    static constexpr const char* kPercentTweenId = "loading_percent_target";

    void Awake() override;
    void OnDestroy() override;

    /// Runs the bar from the shown value to `percent` (0..1) at mSpeed; `step_name` is a localization term.
    void UpdateProgress(float percent, const std::string& step_name);
    /// Shows a progress value at once.
    void UpdatePercent(float p);

    /// The loading screen as a whole (the panel's object).
    void Show();
    void Hide();
    bool IsShown() const;

private:
    void Build();
};

}  // namespace Vantor
