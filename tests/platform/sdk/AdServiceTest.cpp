/*
 * Drives a simulated rewarded-ad service through loading, showing, rewarding and closing, and
 * checks which callbacks come, in what order and after how many frames. The fixture registers
 * callbacks that append event names to a list guarded by a mutex, since they can arrive on another
 * thread. Tests step frames until an event appears, then take the list and compare it whole. A
 * video can be shown once the service is initialised and a load has finished, and each showing
 * uses the loaded video up.
 */
#include "platform/kernel/Settings.h"
#include "platform/kernel/Time.h"
#include "platform/sdk/AdCommands.h"
#include "platform/sdk/AdService.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFixture.h"

#include <mutex>
#include <thread>
#include <vector>

namespace {

using platform::AdErrorCode;
using platform::AdService;

constexpr const char* kKey =
    "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ-_0123456789abcdefghijkl";
constexpr const char* kUnit = "00112233aabbccdd";

/// The service with every callback recording "name" (or "name:code") and the thread it came on.
class AdServiceTest : public UiTest {
protected:
    // Settings and the player flag are static state shared between tests, so they are reset before
    // each test as well as after it. The key is set here, but starting the service is left to the
    // tests.
    void SetUp() override {
        UiTest::SetUp();
        platform::Settings::Clear();
        platform::AdService::SetPlayerPresent(false);
        platform::AdCommands::Register();
        AdService::SetInitializedCallback([this] { Record("initialised"); });
        AdService::SetRewardedAdLoadedCallback([this](const std::string&) { Record("loaded"); });
        AdService::SetRewardedAdLoadFailedCallback(
            [this](const std::string&, int code) { Record("load-failed:" + std::to_string(code)); });
        AdService::SetRewardedAdDisplayFailedCallback(
            [this](const std::string&, int code) { Record("display-failed:" + std::to_string(code)); });
        AdService::SetRewardedAdDisplayedCallback([this](const std::string&) { Record("displayed"); });
        AdService::SetRewardedAdClickedCallback([this](const std::string&) { Record("clicked"); });
        AdService::SetRewardedAdHiddenCallback([this](const std::string&) { Record("hidden"); });
        AdService::SetRewardedAdReceivedRewardCallback([this](const std::string&) { Record("reward"); });
        AdService::SetSdkKey(kKey);
    }
    void TearDown() override {
        UiTest::TearDown();
        platform::Settings::Clear();
        AdService::SetPlayerPresent(false);
    }

    void Record(const std::string& event) {
        std::lock_guard lock(mMutex);
        mEvents.push_back(event);
        // The flag is never cleared again, so one callback on the main thread is enough to fail a
        // later check of it.
        if (std::this_thread::get_id() == mMainThread) mOnMainThread = true;
    }
    std::vector<std::string> Take() {
        std::lock_guard lock(mMutex);
        // Leaves the list empty, so each call returns just what was recorded since the one before.
        return std::exchange(mEvents, {});
    }
    /// Frames of 1/30 s until `event` is recorded; the number of frames it took, or -1 after `max_frames`.
    int FramesUntil(const std::string& event, int max_frames = 600) {
        // The frame runs before the check, so an event already in the list is reported as 1. Tests
        // that wait for the same event twice must call Take in between.
        for (int i = 1; i <= max_frames; ++i) {
            Frames(1);
            // Locked after the frame has run, so that callbacks arriving during it can still
            // record.
            std::lock_guard lock(mMutex);
            for (const std::string& e : mEvents)
                if (e == event) return i;
        }
        return -1;
    }
    /// Initialised and one video loaded.
    void Ready() {
        AdService::InitializeSdk();
        ASSERT_GT(FramesUntil("initialised"), 0);
        AdService::LoadRewardedAd(kUnit);
        ASSERT_GT(FramesUntil("loaded"), 0);
        ASSERT_TRUE(AdService::IsRewardedAdReady(kUnit));
        // Drops the start-up events, so a test's first Take begins with what it did itself.
        Take();
    }

    std::mutex mMutex;
    std::vector<std::string> mEvents;
    std::thread::id mMainThread = std::this_thread::get_id();
    bool mOnMainThread = false;
};

TEST_F(AdServiceTest, InitialisesAndLoadsOnTheUnscaledClockAndCallsBackOffTheMainThread) {
    // A paused game (time scale 0) still counts real frames.
    platform::Time::SetTimeScale(0);
    AdService::InitializeSdk();
    // 30 frames of 1/30 s are one second for starting up; the 60 frames for the load below are
    // two.
    EXPECT_EQ(FramesUntil("initialised"), 30);
    EXPECT_TRUE(AdService::IsInitialized());
    AdService::LoadRewardedAd(kUnit);
    EXPECT_TRUE(AdService::Status().loading);
    EXPECT_FALSE(AdService::IsRewardedAdReady(kUnit));
    EXPECT_EQ(FramesUntil("loaded"), 60);
    EXPECT_TRUE(AdService::IsRewardedAdReady(kUnit));
    EXPECT_FALSE(AdService::IsRewardedAdReady("ffffffffffffffff"));
    EXPECT_FALSE(mOnMainThread);
}

TEST_F(AdServiceTest, LoadsFailAtTheSettingsRateAndOnDemand) {
    AdService::InitializeSdk();
    ASSERT_GT(FramesUntil("initialised"), 0);
    Take();

    platform::Settings::Set("ads.load_failure_rate", "1");
    // A rate of 1 makes both loads fail, each after the usual 60 frames. Without the Take at the
    // end of the pass, the second wait would find the first failure and return 1.
    for (int attempt = 0; attempt < 2; ++attempt) {
        AdService::LoadRewardedAd(kUnit);
        EXPECT_EQ(FramesUntil("load-failed:204"), 60) << attempt;
        EXPECT_FALSE(AdService::IsRewardedAdReady(kUnit));
        Take();
    }
    platform::Settings::Set("ads.load_failure_rate", "0");
    // Applies to a single load: with the rate at 0, the next load fails and the one after it
    // succeeds. The final count of 3 is the two failures above plus this one, and the success does
    // not reset it.
    AdService::FailNextLoad();
    AdService::LoadRewardedAd(kUnit);
    EXPECT_GT(FramesUntil("load-failed:204"), 0);
    Take();
    AdService::LoadRewardedAd(kUnit);
    EXPECT_GT(FramesUntil("loaded"), 0);
    EXPECT_EQ(Take(), std::vector<std::string>{"loaded"});
    EXPECT_EQ(AdService::Status().loadFailures, 3);
}

TEST_F(AdServiceTest, AVideoWatchedToItsEndPaysThenHidesItselfWithNobodyAtTheScreen) {
    Ready();
    AdService::ShowRewardedAd(kUnit);
    // No frame has run since the call, so the event must already be recorded when ShowRewardedAd
    // returns.
    EXPECT_EQ(Take(), std::vector<std::string>{"displayed"});
    // The video is used up: the next one must be loaded.
    EXPECT_FALSE(AdService::IsRewardedAdReady(kUnit));
    ASSERT_NE(platform::UI::FindByPath("AdOverlay/CloseBut"), nullptr);
    EXPECT_TRUE(platform::UI::IsShown(*platform::UI::FindByPath("AdOverlay/CloseBut")));

    // 150 frames are the video's five seconds. With no player present the reward and the hiding
    // come by the same frame, reward first; the overlay is checked one frame later.
    EXPECT_EQ(FramesUntil("reward"), 150);
    EXPECT_EQ(Take(), (std::vector<std::string>{"reward", "hidden"}));
    Frames(1);
    EXPECT_FALSE(AdService::Status().showing);
    EXPECT_EQ(platform::UI::FindByPath("AdOverlay"), nullptr);
}

TEST_F(AdServiceTest, ClosingEarlyHidesWithoutReward) {
    Ready();
    AdService::ShowRewardedAd(kUnit);
    // Two of the five seconds, so the video is closed before the reward is due. The 200 frames
    // after the click run well past that point and would reveal a late reward.
    Frames(60);
    EXPECT_EQ(Answer(Run("click AdOverlay/CloseBut")).value("error", ""), "");
    Frames(200);
    EXPECT_EQ(Take(), (std::vector<std::string>{"displayed", "hidden"}));
    EXPECT_EQ(platform::UI::FindByPath("AdOverlay"), nullptr);
}

TEST_F(AdServiceTest, APlayerAtTheScreenClosesTheWatchedVideoHimself) {
    // With a player present the video stays open after the reward: 200 frames are more than the
    // 150 it lasts, yet no hidden event has come.
    AdService::SetPlayerPresent(true);
    Ready();
    AdService::ShowRewardedAd(kUnit);
    Frames(200);
    EXPECT_EQ(Take(), (std::vector<std::string>{"displayed", "reward"}));
    EXPECT_TRUE(AdService::Status().showing);
    EXPECT_EQ(platform::UI::FindByPath("AdOverlay/Countdown")->GetComponent<platform::Text>()->text(),
              "Reward earned!");
    // Clicking the card reports a click but leaves the video open, so the close button is still
    // there to be pressed.
    Run("click AdOverlay/Card");
    Run("click AdOverlay/CloseBut");
    Frames(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"clicked", "hidden"}));
}

TEST_F(AdServiceTest, ShowingWithoutAVideoFailsToDisplay) {
    // These two calls come before initialisation and fail; Ready drops their events, so the list
    // below starts with the calls after it.
    AdService::ShowRewardedAd(kUnit);
    AdService::LoadRewardedAd(kUnit);
    Ready();
    AdService::ShowRewardedAd("ffffffffffffffff");
    AdService::ShowRewardedAd(kUnit);
    // The video is already used up by now, but the code expected is AlreadyShowing, so that check
    // takes precedence over NotReady.
    AdService::ShowRewardedAd(kUnit);
    EXPECT_EQ(Take(),
              (std::vector<std::string>{
                  "display-failed:" + std::to_string(static_cast<int>(AdErrorCode::NotReady)), "displayed",
                  "display-failed:" + std::to_string(static_cast<int>(AdErrorCode::AlreadyShowing))}));
}

TEST_F(AdServiceTest, BeforeInitialisationLoadsAndShowsFailAtOnce) {
    AdService::ShowRewardedAd(kUnit);
    AdService::LoadRewardedAd(kUnit);
    const std::string code = std::to_string(static_cast<int>(AdErrorCode::NotInitialized));
    // Both failures are expected without a single frame having run.
    EXPECT_EQ(Take(), (std::vector<std::string>{"display-failed:" + code, "load-failed:" + code}));
    EXPECT_EQ(platform::UI::FindByPath("AdOverlay"), nullptr);
}

TEST_F(AdServiceTest, AMalformedKeyIsRefusedAndTheServiceNeverStarts) {
    platform::Engine::Reset();  // the fixture's good key goes
    // The first key is one character short of the 86 in kKey. The second has the right length but
    // ends in a character that is not accepted.
    for (const std::string& key : {std::string(85, 'a'), std::string(85, 'a') + "!"}) {
        AdService::SetSdkKey(key);
        AdService::InitializeSdk();
        // Twice the 30 frames a start takes with a good key, so a service that was merely slow
        // would show.
        Frames(60);
        EXPECT_FALSE(AdService::Status().keySet);
        EXPECT_FALSE(AdService::IsInitialized());
    }
}

TEST_F(AdServiceTest, TheConsoleDrivesTheShownVideo) {
    EXPECT_EQ(Answer(Run("ad watch")).value("error", ""), "no video is showing");
    EXPECT_EQ(Answer(Run("ad close")).value("error", ""), "no video is showing");
    Ready();
    AdService::ShowRewardedAd(kUnit);
    // One second of the five has passed, which leaves 4.0. The tolerance of 0.05 is a little more
    // than one frame of 1/30 s.
    Frames(30);
    const nlohmann::json state = Answer(Run("ad"))["ad"];
    EXPECT_TRUE(state["initialised"]);
    EXPECT_TRUE(state["showing"]);
    EXPECT_FALSE(state["ready"]);
    EXPECT_NEAR(state["secondsLeft"].get<double>(), 4.0, 0.05);
    // Finishes the video at once: reward and hidden are expected although only 30 of its 150
    // frames were stepped.
    Run("ad watch");
    EXPECT_EQ(Take(), (std::vector<std::string>{"displayed", "reward", "hidden"}));

    Run("ad fail-next");
    AdService::LoadRewardedAd(kUnit);
    EXPECT_GT(FramesUntil("load-failed:204"), 0);
}

TEST_F(AdServiceTest, TheDebuggerListsTheStateUntilClosed) {
    Ready();
    AdService::ShowMediationDebugger();
    Frames(1);
    const platform::GameObject* state = platform::UI::FindByPath("AdDebugger/State");
    ASSERT_NE(state, nullptr);
    const std::string text = state->GetComponent<platform::Text>()->text();
    EXPECT_NE(text.find("Initialised: yes"), std::string::npos) << text;
    EXPECT_NE(text.find("Rewarded videos ready: 1"), std::string::npos) << text;
    // The debugger's text must contain neither the SDK key nor the ad unit id.
    EXPECT_EQ(text.find(kKey), std::string::npos);
    EXPECT_EQ(text.find(kUnit), std::string::npos);
    Run("click AdDebugger/CloseBut");
    Frames(1);
    EXPECT_EQ(platform::UI::FindByPath("AdDebugger"), nullptr);
}

}  // namespace
