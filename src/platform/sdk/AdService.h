#pragma once

#include <functional>
#include <string>

namespace platform {

/// Error codes the ad service reports with a failed load or display.
enum class AdErrorCode : int {
    NoFill = 204,            ///< no video to serve (the load failure rate, `ad fail-next`)
    NotInitialized = -5601,  ///< asked before the service finished initialising
    NotReady = -5602,        ///< shown while no video of that unit is loaded
    AlreadyShowing = -5603,  ///< shown while another video is on screen
};

/// What the service is doing, for the console, the debugger and tests.
struct AdServiceStatus {
    bool keySet = false;
    bool initializing = false;
    bool initialized = false;
    /// Units with a load in progress / with a video loaded.
    int loading = 0;
    int ready = 0;
    bool showing = false;
    /// Seconds of the shown video still to watch (0 once watched to its end).
    float secondsLeft = 0;
    /// The shown video has paid its reward.
    bool rewarded = false;
    int loads = 0;
    int loadFailures = 0;
    int shown = 0;
};

/// The rewarded-video mediation service: SDK-shaped (key, initialise, callbacks, load, ready, show,
/// debugger) and serving the studio's own "house" videos. Initialisation takes 1 s, a load 2 s (failing with
/// probability `ads.load_failure_rate`), a video 5 s, all on the game's unscaled clock: the service's worker
/// thread advances only by the frame ticks the main thread hands it, and each call waits until the worker has
/// dealt with it, so a headless run is deterministic and as fast as its frames.
///
/// Callbacks arrive on the worker thread, as a real SDK may deliver them: hand any game work to the main
/// thread. Calls made from inside a callback are queued and do not wait. A shown video is a top-most overlay
/// ("AdOverlay", close button "AdOverlay/CloseBut"); closing it early gives no reward. With nobody at the
/// screen (headless and offscreen runs) and `ads.auto_watch` on (the default), every video is watched to its
/// end and closed. The engine's reset returns the service to its freshly started state.
class AdService {
public:
    using Callback = std::function<void()>;
    using UnitCallback = std::function<void(const std::string& unit_id)>;
    using ErrorCallback = std::function<void(const std::string& unit_id, int error_code)>;

    static constexpr float kInitSeconds = 1.0f;
    static constexpr float kLoadSeconds = 2.0f;
    static constexpr float kVideoSeconds = 5.0f;
    /// Key form: this many letters, digits, '-' or '_'.
    static constexpr size_t kSdkKeyLength = 86;

    /// Sets the service key; a malformed one is refused with a logged error (the key itself never logged).
    static void SetSdkKey(const std::string& key);
    /// Starts initialisation (needs a key); the initialised callback follows after kInitSeconds.
    static void InitializeSdk();
    static bool IsInitialized();

    static void SetInitializedCallback(Callback callback);
    static void SetRewardedAdLoadedCallback(UnitCallback callback);
    static void SetRewardedAdLoadFailedCallback(ErrorCallback callback);
    static void SetRewardedAdDisplayFailedCallback(ErrorCallback callback);
    static void SetRewardedAdDisplayedCallback(UnitCallback callback);
    static void SetRewardedAdClickedCallback(UnitCallback callback);
    static void SetRewardedAdHiddenCallback(UnitCallback callback);
    static void SetRewardedAdReceivedRewardCallback(UnitCallback callback);

    /// Loads a video for `unit_id`: loaded or load-failed after kLoadSeconds (at once when one is loaded
    /// already; ignored while one is loading). Before initialisation it fails at once (NotInitialized).
    static void LoadRewardedAd(const std::string& unit_id);
    /// A video of `unit_id` is loaded and can be shown now.
    static bool IsRewardedAdReady(const std::string& unit_id);
    /// Shows the loaded video of `unit_id` (displayed, then reward and hidden as the player watches and
    /// closes), or reports display-failed. A shown video is used up: load the next one.
    static void ShowRewardedAd(const std::string& unit_id);
    /// Opens the debugger overlay ("AdDebugger", closed by "AdDebugger/CloseBut").
    static void ShowMediationDebugger();

    /// The shown video plays to its end: its reward (unless paid already), then hidden. False when none
    /// shows.
    static bool WatchToEnd();
    /// The player closes the shown video: hidden, and no reward unless it had been watched to the end.
    static bool CloseAd();
    /// The player taps the shown video's card.
    static void ClickAd();
    /// The next load to finish fails (NoFill), whatever the failure rate.
    static void FailNextLoad();
    static AdServiceStatus Status();

    /// Someone is at the screen (the windowed game): videos wait for the player instead of auto-watching.
    static void SetPlayerPresent(bool present);
    static bool PlayerPresent();

    /// Registers the console command `ad` (state, `ad watch`, `ad close`, `ad fail-next`).
    static void RegisterCommands();
};

}  // namespace platform
