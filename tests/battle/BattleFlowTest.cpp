/*
 * Plays a whole battle through the game's text commands and compares the answers with what the
 * battle manager, the battle table and the hub hold afterwards. PlayScriptedBattle takes a team,
 * stops the arrow, presses START and lets the battle run, then gathers the outcome into a Result.
 * The first test does this twice with FreshBoot between, so equal results show that a battle
 * repeats from the same seed. The second sends commands too early or with bad arguments and reads
 * the refusals. Both tests call Boot before their first command.
 */
#include "support/GameHarness.h"

#include "battle/BattleManager.h"
#include "battle/BattleTable.h"
#include "hub/MainUI.h"
#include "platform/kernel/DateTime.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

using namespace Vantor;

namespace {

/// The scripted battle of a fresh account, as a player plays it: take the first start's weekly team, stop the
/// arrow in the middle and press START, then let the battle run to its end.
class BattleFlow : public GameHarness {
protected:
    struct Result {
        nlohmann::json mRun;
        std::string mRating;
        int mReports = 0;
        bool mHubWin = false;
        std::string mHeadline;
    };

    void SetUp() override {
        // An even minute: the daily gift stays the same team offer in every run.
        platform::DateTime::SetNowOverride(platform::DateTime(2026, 3, 10, 10, 0, 0));
        GameHarness::SetUp();
    }
    // The game is torn down while the time is still fixed. The override is static state, so
    // leaving it set would carry the fixed time into later tests of the same program.
    void TearDown() override {
        GameHarness::TearDown();
        platform::DateTime::SetNowOverride(std::nullopt);
    }

    // The answer's members come without their outer braces, so they are wrapped in a pair before
    // parsing. A failed command is recorded as a test failure and gives an empty object instead of
    // a parse of nothing useful.
    static nlohmann::json Answer(const platform::CommandResult& r) {
        EXPECT_TRUE(r.ok) << r.error;
        return r.ok ? nlohmann::json::parse("{" + r.members + "}") : nlohmann::json::object();
    }
    // Waits at most 120 frames and ends at once when there is no hub. Running out of frames is not
    // reported here; the caller's next check has to show it.
    static void Settle() {
        for (int i = 0; i < 120 && MainUI::mInstance && !MainUI::mInstance->IsSettled(); ++i)
            Frames(1);
    }
    // The assertion leaves this function alone, so a caller goes on to its next step even after a
    // failed click.
    static void Click(const std::string& path) {
        Settle();
        const platform::CommandResult r = Command("click " + path);
        ASSERT_TRUE(r.ok) << path << ": " << r.error;
    }

    /// A fresh data folder, the same seed, a new boot.
    void FreshBoot() {
        // The engine is reset before its folder is deleted, and initialized after that, so the new
        // boot starts without the first run's saved account.
        platform::Engine::Reset();
        std::filesystem::remove_all(mDataDir);
        ASSERT_TRUE(app::Application::Initialize(mOptions));
        Boot();
    }

    Result PlayScriptedBattle() {
        Result result;
        Click("MainUI/GetTeamPanel/Card1/TakeButton");
        Settle();
        const nlohmann::json lever = Answer(Command("arrow 0"));
        EXPECT_EQ(lever["rating"], "perfect");
        Click("MainUI/MainPanel/StartBut");
        result.mRun = Answer(Command("run-battle 240", 20000));
        Frames(30);  // a finished battle stays finished and is not reported again
        const BattleManager* battle = BattleManager::mInstance;
        const MainUI* hub = MainUI::mInstance;
        // A missing singleton leaves the defaults of Result in place: zero reports, no win and
        // empty texts, which the caller's expectations then turn into failures.
        if (battle) result.mReports = battle->mLastFinish.mReports;
        if (const BattleTable* table = BattleTable::mInstance)
            result.mRating = RatingName(table->mArrowResult);
        if (hub) {
            result.mHubWin = hub->mLastOutcome.mFinished && hub->mLastOutcome.mIsWin;
            result.mHeadline = hub->mLastOutcome.mHeadline;
        }
        return result;
    }

    // Uses the rating's numeric value as the index, so the names must stay in the order of the
    // enum, from ooops at 0 to perfect at 4.
    static std::string RatingName(ArrowResult r) {
        const char* names[] = {"ooops", "good", "great", "awesome", "perfect"};
        return names[static_cast<int>(r)];
    }
};

}  // namespace

TEST_F(BattleFlow, AFreshAccountWinsItsFirstBattleFromTheStartButtonAndTheSameSeedRepeatsIt) {
    Boot();
    const Result first = PlayScriptedBattle();
    // Fatal on purpose: the checks below read the final values of a battle that has ended.
    ASSERT_EQ(first.mRun["finished"], true) << first.mRun.dump();
    EXPECT_EQ(first.mRun["outcome"], "win") << "level 1: the player's units cannot die";
    EXPECT_EQ(first.mRun["enemyAllDead"], true);
    EXPECT_EQ(first.mRating, "perfect");
    EXPECT_EQ(first.mReports, 1) << "the hub hears of the finish exactly once";
    EXPECT_TRUE(first.mHubWin);
    EXPECT_EQ(first.mHeadline, "Victory");
    EXPECT_GT(first.mRun["score"].get<int>(), 0) << "every enemy that dies pays gold";
    EXPECT_GT(first.mRun["seconds"].get<double>(), 1.0);

    const nlohmann::json state = Answer(Command("battle"))["battle"];
    EXPECT_TRUE(state["finish"].get<bool>());
    EXPECT_EQ(state["enemy"]["living"], 0);
    for (const auto& team : state["enemy"]["teams"])
        EXPECT_TRUE(team["allDead"].get<bool>());

    FreshBoot();
    const Result second = PlayScriptedBattle();
    // Score and seconds are compared for exact equality, without a tolerance, so a single frame
    // more or less in the second battle would fail here.
    EXPECT_EQ(second.mRun["outcome"], first.mRun["outcome"]);
    EXPECT_EQ(second.mRun["score"], first.mRun["score"]);
    EXPECT_EQ(second.mRun["seconds"], first.mRun["seconds"]);
}

TEST_F(BattleFlow, TheBattleCommandsRefuseWhatTheyCannotDo) {
    Boot();
    // The arrow command needs a number: both a missing argument and a word are refused.
    EXPECT_FALSE(Command("arrow").ok);
    EXPECT_FALSE(Command("arrow left").ok);
    const platform::CommandResult early = Command("run-battle");
    EXPECT_FALSE(early.ok);
    EXPECT_NE(early.error.find("START"), std::string::npos) << early.error;
    EXPECT_FALSE(Command("run-battle -5").ok);

    // After the refusals the battle must still stand ready, neither started nor launching, with
    // its 15 enemies alive.
    const nlohmann::json ready = Answer(Command("battle"))["battle"];
    EXPECT_TRUE(ready["exists"].get<bool>());
    EXPECT_FALSE(ready["start"].get<bool>() || ready["launching"].get<bool>());
    EXPECT_EQ(ready["enemy"]["living"], 15);

    // A limit shorter than the battle answers with the battle still running.
    Click("MainUI/GetTeamPanel/Card1/TakeButton");
    Click("MainUI/MainPanel/StartBut");
    const nlohmann::json cut = Answer(Command("run-battle 1"));
    EXPECT_EQ(cut["finished"], false);
    EXPECT_EQ(cut["outcome"], "running");
    // The length of the unit list must agree with the count given beside it.
    const nlohmann::json units = Answer(Command("battle units"))["battle"];
    EXPECT_EQ(units["player"]["teams"][0]["unitList"].size(), units["player"]["teams"][0]["units"]);
}
