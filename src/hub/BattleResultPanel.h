#pragma once

#include "core/BasePanel.h"
#include "platform/kernel/Color.h"
#include "platform/kernel/Ref.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <string>

namespace platform {
class Button;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace platform

namespace Vantor {

class ScalerRoller;

/// What the three battle result screens share: the Next button, the rewarded-video button with its play
/// icon, coin icon, label and waiting circle (tinted `mVideoFalseColor` and not clickable while no video is
/// ready, checked every frame), the show animation whose end starts the screen's roller, and the hand-over
/// to the next battle.
///
/// Each screen is built by its own Build on the shared layout of BuildScreen; the parts are found by name at
/// Awake ("NextBut", "VideoBut" with "PlayIcon", "CoinIcon", "Text" and "WaitingCircle").
class BattleResultPanel : public BasePanel {
public:
    /// The screens' show / hide animation; its show calls StartRoll at the end.
    static constexpr const char* kController = "BattleResultPanel";
    /// Colour of the video button's parts while no video is ready (203/255 grey).
    static constexpr platform::Color kVideoFalseColor{0.79607844f, 0.79607844f, 0.79607844f, 1.0f};
    /// Delay from Next to the next battle on the win and lose screens, and on the boss win screen.
    static constexpr float kNextDelay = 0.5f;
    static constexpr float kBossNextDelay = 1.5f;

    platform::Ref<platform::Animator> mAnimator;
    platform::Ref<platform::GameObject> mButtonNext;
    platform::Ref<platform::GameObject> mButtonVideo;
    platform::Ref<platform::Button> mVideoButton;
    platform::Ref<platform::Image> mVideoPlayIcon;
    platform::Ref<platform::Image> mVideoCoinIcon;
    platform::Ref<platform::Text> mVideoText;
    platform::Ref<platform::GameObject> mVideoWaitingCircle;
    platform::Color mVideoFalseColor = kVideoFalseColor;
    /// The gold paid, under the reel window (win and lose screens).
    platform::Ref<platform::Text> mRewardText;
    /// The headline ("Title").
    platform::Ref<platform::Text> GameOverText;
    /// The multiplier reel of the win and lose screens ("Window/Roller"; null on the boss screen, whose
    /// reels draw a team).
    platform::Ref<ScalerRoller> mScalerRoller;

    void Awake() override;
    void Update() override;

    /// The show animation's event: starts the screen's roller.
    virtual void StartRoll() = 0;
    /// The roller's hand-back: the screen offers its buttons.
    virtual void RollFinish() = 0;
    /// The video button.
    virtual void OnClickVideo() = 0;
    /// The video's reward.
    virtual void PlayVideoSuccess() = 0;
    /// The Next button.
    virtual void OnClickNext() = 0;
    /// The back key on a result screen does nothing: the player leaves through Next.
    void OnClickBack() {}
    /// Starts the next battle (the transition of the hub), from the delayed call of OnClickNext.
    void PlayNext();
    void OnClickNextExe() { PlayNext(); }

    /// Shows or hides the Next and the video button.
    void ShowButtons(bool next, bool video);
    bool IsNextShown() const;
    bool IsVideoShown() const;
    /// A rewarded video is ready to show. Without the ad service none ever is.
    static bool HaveRewardVideo();
    /// Asks the ad service for a video whose end runs `on_success`; nothing without the service.
    static void ShowRewardVideo(std::function<void()> on_success);
    /// Plays the audio manager's win or lose clip at `at`, when there is an audio manager.
    static void PlayResultSound(bool win, const platform::Transform& at);

    /// The progress event of a battle at overall level `level` with `prefix` ("LEVEL_" or "FAIL_"): the
    /// level itself up to 10, then only at multiples of 10: "20-50", "60-100", "110-200", "200+". Empty when
    /// the level sends none.
    static std::string ProgressEvent(const std::string& prefix, int level);

    /// What the result screens show, for the console's `state`: which screen is up, its headline, the
    /// roller's state and the buttons (null without a hub).
    static nlohmann::ordered_json DescribeState();

protected:
    BattleResultPanel() = default;
    /// Copies the settings; the copy finds its own parts.
    BattleResultPanel(const BattleResultPanel& other);

    /// The layout every result screen shares, built under `canvas` as `name` (hidden): a dimmed backdrop
    /// under the HUD's top band, a glow, the title (`title` as its text, empty for a headline set at
    /// ShowUp), the reward line, the reel window "Window", the video button labelled `video_label` and Next.
    /// Returns the screen's root; the caller adds the roller into "Window" and the component.
    static platform::GameObject& BuildScreen(platform::Transform& canvas, const std::string& name,
                                             const std::string& title, platform::Color title_color,
                                             const std::string& video_label);
    /// Hides the screen through its "Hide" animation (the animator enabled first) and its buttons.
    void CloseScreen();
    /// Calls PlayNext after `delay` seconds (at once for 0), on the hub's clock so that hiding the screen
    /// does not cancel it.
    void PlayNextAfter(float delay);
    /// Opens the screen: shown, its animator on, its buttons hidden until the roll is done, and the HUD's
    /// result score display's animator on.
    void OpenScreen();
    /// Hides the HUD's back button (a result screen is left through Next).
    static void HideBackButton();
    /// Starts the hub's flying coins (trigger "1"), when there are any.
    static void FlyCoins();

    /// Shows the battle table's score as the gold this screen has paid (empty while nothing is paid).
    void ShowReward(bool paid);

    /// Next was pressed: the screen is closing and takes no further hand-back or video.
    bool mClosing = false;
    /// The video's reward came (once per showing).
    bool mVideoUsed = false;

private:
    void RefreshVideoButton();
};

}  // namespace Vantor
