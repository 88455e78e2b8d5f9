#include "grid/MainPanel.h"
#include "grid/RobotGridManager.h"
#include "hub/HubFixture.h"
#include "platform/audio/AudioSource.h"
#include "platform/kernel/GameObject.h"
#include "platform/kernel/Settings.h"
#include "platform/kernel/Time.h"
#include "platform/sdk/AdService.h"
#include "platform/ui/UI.h"
#include "presentation/AudioManager.h"
#include "services/AdManager.h"

#include <string>
#include <vector>

using namespace Vantor;
using Vantor::testing::HubTest;

namespace {

/// What the actions of each request saw, in order ("A:success", "B:failed", ...).
struct Outcomes {
    std::vector<std::string> seen;
    void Ask(const std::string& who, bool with_failure = true, bool with_close = true) {
        AdManager::mInstance->ShowRewardVideo(
            AdPurpose::For_WhatEver, [this, who] { seen.push_back(who + ":success"); },
            with_failure ? AdManager::Action([this, who] { seen.push_back(who + ":failed"); }) : nullptr,
            with_close ? AdManager::Action([this, who] { seen.push_back(who + ":close"); }) : nullptr);
    }
};

/// The real game booted headless, its ad manager on the start-up object.
class AdManagerGame : public HubTest {
protected:
    /// Frames until a video is ready (false after `max_frames`).
    static bool WaitForVideo(int max_frames = 600) {
        for (int i = 0; i < max_frames && !AdManager::IsVideoReady(); ++i)
            Frames(1);
        return AdManager::IsVideoReady();
    }
    static platform::AudioSource* Music() {
        return AudioManager::mInstance ? AudioManager::mInstance->mBGMAudio.get() : nullptr;
    }
};

TEST(AdManagerBare, BeforeInitialisationARequestFailsAtOnceAndShowsNothing) {
    platform::Engine::Reset();
    platform::GameObject::Create("StartUp")->AddComponent<AdManager>();
    platform::Engine::Tick(1.0f / 30.0f);
    ASSERT_NE(AdManager::mInstance, nullptr);
    EXPECT_FALSE(AdManager::mInstance->mIsInit);

    Outcomes outcomes;
    outcomes.Ask("A");
    EXPECT_EQ(outcomes.seen, std::vector<std::string>{"A:failed"});
    // Without a failure action nothing is called at all.
    outcomes.Ask("B", false, false);
    for (int i = 0; i < 10; ++i)
        platform::Engine::Tick(1.0f / 30.0f);
    EXPECT_EQ(outcomes.seen, std::vector<std::string>{"A:failed"});
    EXPECT_FALSE(platform::AdService::Status().showing);
    EXPECT_EQ(platform::UI::FindByPath("AdOverlay"), nullptr);

    platform::Engine::Reset();
    EXPECT_EQ(AdManager::mInstance, nullptr);
    EXPECT_FALSE(AdManager::IsVideoReady());
}

TEST_F(AdManagerGame, AWatchedVideoPaysThenClosesWithTheMusicMutedMeanwhile) {
    Boot();
    ASSERT_NE(AdManager::mInstance, nullptr);
    EXPECT_EQ(AdManager::mInstance->mLastFreeVideoTime, Day0());
    ASSERT_TRUE(WaitForVideo());
    EXPECT_TRUE(State()["ads"]["ready"].get<bool>());
    ASSERT_NE(Music(), nullptr);
    // The player switched the music off: it stays paused, only its volume comes back.
    AudioManager::mInstance->SetBGMOn(false);
    const bool was_playing = Music()->isPlaying();
    platform::Time::SetVSyncCount(1);
    platform::Time::SetTargetFrameRate(60);

    Outcomes outcomes;
    outcomes.Ask("A");
    EXPECT_TRUE(outcomes.seen.empty());
    EXPECT_EQ(Music()->volume(), 0.0f);
    EXPECT_TRUE(State()["ads"]["showing"].get<bool>());
    EXPECT_FALSE(AdManager::IsVideoReady());

    Frames(static_cast<int>(platform::AdService::kVideoSeconds * 30) + 2);
    EXPECT_EQ(outcomes.seen, (std::vector<std::string>{"A:success", "A:close"}));
    EXPECT_EQ(Music()->volume(), 1.0f);
    EXPECT_EQ(Music()->isPlaying(), was_playing);
    EXPECT_EQ(platform::Time::vSyncCount(), 0);
    EXPECT_EQ(platform::Time::targetFrameRate(), MainUI::kFrameRate);
    // The next video is on its way.
    EXPECT_TRUE(platform::AdService::Status().loading);
    EXPECT_TRUE(WaitForVideo(90));
}

TEST_F(AdManagerGame, AVideoClosedEarlyOnlyCloses) {
    Boot();
    ASSERT_TRUE(WaitForVideo());
    Outcomes outcomes;
    outcomes.Ask("A");
    Frames(30);
    Click("AdOverlay/CloseBut");
    Frames(200);
    EXPECT_EQ(outcomes.seen, std::vector<std::string>{"A:close"});
    EXPECT_EQ(Music()->volume(), 1.0f);
}

TEST_F(AdManagerGame, TheLatestRequestGetsTheOutcome) {
    Boot();
    ASSERT_TRUE(WaitForVideo());
    Outcomes outcomes;
    outcomes.Ask("A");
    // The video is on screen, so none is ready for the second request: it fails at once and takes over.
    outcomes.Ask("B");
    EXPECT_EQ(Answer(Command("ad watch"))["ad"]["showing"], false);
    Frames(2);
    EXPECT_EQ(outcomes.seen, (std::vector<std::string>{"B:failed", "B:success", "B:close"}));
}

TEST_F(AdManagerGame, AFailedLoadIsTriedAgainThreeSecondsLaterUntilOneLoads) {
    platform::Settings::Set("ads.load_failure_rate", "1");
    Boot();
    std::vector<double> starts;
    int loads = 0;
    for (int i = 0; i < 30 * 20 && starts.size() < 4; ++i) {
        Frames(1);
        if (platform::AdService::Status().loads != loads) {
            loads = platform::AdService::Status().loads;
            starts.push_back(platform::Time::unscaledTime());
        }
    }
    ASSERT_EQ(starts.size(), 4u);
    for (size_t i = 1; i < starts.size(); ++i) {
        // A load takes 2 s; the retry follows 3 s after its failure reached the game.
        const double gap = starts[i] - starts[i - 1];
        EXPECT_GE(gap, 5.0 - 1e-6) << i;
        EXPECT_LE(gap, 5.1) << i;
    }
    EXPECT_FALSE(AdManager::IsVideoReady());

    // The load under way still fails (its rate was drawn when it started); the one after it loads.
    platform::Settings::Set("ads.load_failure_rate", "0");
    EXPECT_TRUE(WaitForVideo(30 * 8));
}

TEST_F(AdManagerGame, AFailedDisplayRestoresTheMusicAndTellsTheLastRequest) {
    Boot();
    ASSERT_TRUE(WaitForVideo());
    Outcomes outcomes;
    outcomes.Ask("A");
    Command("ad close");
    Frames(2);
    outcomes.seen.clear();
    // A show the service refuses (nothing is loaded yet) with the music already down.
    Music()->SetVolume(0);
    platform::AdService::ShowRewardedAd(AdManager::mInstance->mAdUnitRW);
    Frames(2);
    EXPECT_EQ(outcomes.seen, std::vector<std::string>{"A:failed"});
    EXPECT_EQ(Music()->volume(), 1.0f);
    EXPECT_TRUE(platform::AdService::Status().loading);
}

/// How many grid teams have `team_id`.
int TeamsOnGrid(const nlohmann::json& state, int team_id) {
    int n = 0;
    for (const auto& [slot, id] : state["grid"]["teams"].items())
        n += id.get<int>() == team_id ? 1 : 0;
    return n;
}

TEST_F(AdManagerGame, ABoughtDrawsSecondCardArrivesThroughAWatchedVideo) {
    Boot();
    TakeCard1();
    RobotGridManager::mInstance->UnLockAGrid();
    ASSERT_TRUE(Command("test-level 3").ok);
    ASSERT_TRUE(Command("set Account.Money 1000000").ok);
    MainPanel::mInstance->UpdatePanelInfo();
    ASSERT_TRUE(WaitForVideo());

    Click("MainUI/MainPanel/BuyTeam/BuyButton");
    Settle();
    nlohmann::json state = State();
    ASSERT_TRUE(state["reveal"]["card2"]["offered"].get<bool>());
    const int card2 = state["reveal"]["card2"]["team"];
    const int before = TeamsOnGrid(state, card2);
    Click("MainUI/GetTeamPanel/Card2/RerollButton");
    EXPECT_TRUE(State()["ads"]["showing"].get<bool>());
    Frames(static_cast<int>(platform::AdService::kVideoSeconds * 30) + 2);
    Settle();
    state = State();
    EXPECT_FALSE(state["ads"]["showing"].get<bool>());
    EXPECT_FALSE(state["reveal"]["open"].get<bool>());
    EXPECT_EQ(TeamsOnGrid(state, card2), before + 1);
}

}  // namespace
