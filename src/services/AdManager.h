#pragma once

#include "platform/kernel/Component.h"
#include "platform/kernel/DateTime.h"
#include "platform/kernel/Ref.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <string>

namespace platform {
class Text;
}

namespace Vantor {

/// What a video is asked for; every caller passes For_WhatEver and it changes nothing.
enum class AdPurpose {
    For_Money = 0,
    For_Diamond = 1,
    For_Live = 2,
    For_Level = 3,
    For_Key = 4,
    For_WhatEver = 5
};

/// The one gateway to the rewarded-video service: keeps one video loaded, shows it on request with the music
/// muted, and routes the outcome of the latest request to its three actions on the main thread. It grants
/// nothing itself. One instance, `mInstance`, from creation to destruction (a component of the persistent
/// start-up object).
class AdManager : public platform::ComponentT<AdManager> {
public:
    using Action = std::function<void()>;

    static AdManager* mInstance;
    /// A failed load is tried again after this many seconds of the unscaled clock.
    static constexpr float kReloadDelaySeconds = 3.0f;
    /// The debug label's text when a video was asked for and none was loaded.
    static constexpr const char* kNotLoadedText = "rewardBasedVideo.IsLoaded false ";

    AdManager() = default;
    /// Copies nothing of a request: the copy starts uninitialised, with no actions.
    AdManager(const AdManager& other) : ComponentT(other) {}

    bool mIsInit = false;
    std::string mAdUnitRW;
    /// Start of the free-draw cool-down; set to now at creation.
    platform::DateTime mLastFreeVideoTime;
    Action videoPlaySuccess;
    Action videoPlayFailed;
    Action videoPlayClose;
    platform::Ref<platform::Text> mDebugText;

    /// Shows a video now, or calls `failed` at once when none is ready. The latest request's actions win.
    void ShowRewardVideo(AdPurpose purpose, Action success, Action failed = {}, Action close = {});
    /// Initialised and a video loaded.
    bool HaveRewardVideo(AdPurpose purpose) const;
    /// Opens the ad service's debugger screen.
    void ShowTestSuite();
    /// Asks the service for the next video of `mAdUnitRW`.
    void RequestRewardVideo();

    /// Null-safe short-hands for the video buttons: no instance means no video ready.
    static bool IsVideoReady();
    /// Requests a video through the instance; without one, `failed` runs at once (if given).
    static void RequestVideo(Action success, Action failed = {}, Action close = {});

    /// The "ads" member of the `state` answer: initialised, ready, showing.
    static nlohmann::ordered_json StateJson();
    /// Hangs the manager on the start-up object and registers the `ad` console command (once per process).
    static void Register();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void RegisterCallbacks();
    void OnSdkInitialized();
    void OnLoadFailed();
    void OnDisplayFailed();
    void OnReward();
    void OnHidden();
    static void SetMusicVolume(float volume);

    /// Unscaled time of the pending reload after a failed load; negative when none is pending.
    double mReloadAt = -1;
};

}  // namespace Vantor
