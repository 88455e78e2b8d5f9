/*
 * Plays a run of battles in the hub through console-style commands and UI clicks, and checks money
 * and level against what the battle and the result screen report. The fixture's static helpers
 * poll for state while frames advance: one clears the hub, another waits for a flag on the result
 * screen. The test carries one running figure, the money expected so far, from the reading taken
 * before the start click to the reading after the next battle's transition. Order matters, since
 * both baselines must be read before the start button is pressed.
 */
#include "hub/HubFixture.h"

#include "app/AutoPlayer.h"
#include "battle/BattleTable.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace Vantor;
using Vantor::testing::HubTest;

namespace {

using Json = nlohmann::json;

constexpr const char* kStart = "MainUI/MainPanel/StartBut";

class ResultSession : public HubTest {
protected:
    // Lists the paths of the buttons that can be pressed at this moment. It is a snapshot, so it
    // has to be taken again after each press or run of frames.
    static std::vector<std::string> Reachable() {
        std::vector<std::string> paths;
        const Json answer = Answer(Command("buttons"));
        for (const Json& b : answer["buttons"])
            if (b["interactable"].get<bool>()) paths.push_back(b["path"].get<std::string>());
        return paths;
    }
    static bool Has(const std::vector<std::string>& paths, const std::string& path) {
        return std::find(paths.begin(), paths.end(), path) != paths.end();
    }
    /// Closes whatever opened over the hub until the start button can be pressed.
    static bool ClearHub() {
        // Each round presses at most one popup button, the first in PopupPresses order that is
        // reachable, because a press can change what is open and make the snapshot stale. After 40
        // rounds it gives up and returns false.
        for (int step = 0; step < 40; ++step) {
            Settle();
            const std::vector<std::string> paths = Reachable();
            if (Has(paths, kStart)) return true;
            bool pressed = false;
            for (const char* press : app::AutoPlayer::PopupPresses())
                if (Has(paths, press)) {
                    pressed = Command(std::string("click ") + press).ok;
                    break;
                }
            // With nothing to press, a longer wait gives whatever covers the start button time to
            // finish.
            Frames(pressed ? 3 : 10);
        }
        return false;
    }
    /// Runs frames until the result screen's member `key` is true.
    static Json ResultUntil(const char* key, int limit) {
        Json result;
        for (int i = 0; i < limit; ++i) {
            result = State()["result"];
            // The type check comes first because the member can be missing or null, and
            // get<bool>() throws on anything but a boolean.
            if (result[key].is_boolean() && result[key].get<bool>()) break;
            Frames(3);
        }
        // Reaching the limit is not reported: the last polled state comes back, so callers test
        // the flag themselves.
        return result;
    }
};

}  // namespace

// A fresh account plays ten battles in a row through the UI: start, the fight, the result screen (its video
// when one is ready), Next, the transition. Every payout is the battle's score times the roll (times three
// with the video) and the level moves only on a win.
TEST_F(ResultSession, TenBattlesPayAsTheRollersSayAndAdvanceTheLevelOnlyOnWins) {
    Boot();
    int wins = 0;
    for (int battle = 1; battle <= 10; ++battle) {
        SCOPED_TRACE("battle " + std::to_string(battle));
        ASSERT_TRUE(ClearHub()) << "the start button never became reachable";
        const int level = AccountConfig::GetInt(AccountConfig::kLevel, 0);
        const int money = Money();

        Click(kStart);
        const Json fight = Answer(Command("run-battle 240", 20000));
        ASSERT_TRUE(fight["finished"].get<bool>());
        const bool won = fight["outcome"] == "win";
        const int score = fight["score"].get<int>();

        Json result = ResultUntil("next", 400);
        ASSERT_TRUE(result["next"].get<bool>()) << result.dump();
        const std::string screen = result["screen"].get<std::string>();
        // A win may show either "win" or "boss", so only the lose screen is tied to the outcome.
        EXPECT_EQ(screen == "lose", !won);
        // The account level has already moved by the time Next is offered, before it is clicked.
        EXPECT_EQ(AccountConfig::GetInt(AccountConfig::kLevel, 0), won ? level + 1 : level);

        int expected = money;
        // The boss screen adds nothing to the expected money here, so the later check demands the
        // balance from before the battle.
        if (screen == "boss") {
            EXPECT_EQ(result["roller"]["mRollTime"], 1);
        } else {
            EXPECT_EQ(result["roller"]["mStartRollMoney"], score);
            const int multiplier = result["roller"]["mNumber"].get<int>();
            EXPECT_GE(multiplier, 1);
            EXPECT_LE(multiplier, 3);
            expected += score * multiplier;
            EXPECT_EQ(Money(), expected);
            // Take the video when the service offers one; it pays twice the paid score on top.
            if (ResultUntil("videoReady", 100)["videoReady"].get<bool>() &&
                State()["result"]["video"].get<bool>()) {
                Click("MainUI/" + std::string(screen == "win" ? "BattleWinPanel" : "BattleLosePanel") +
                      "/VideoBut");
                result = State()["result"];
                for (int i = 0; i < 400 && result["video"].get<bool>(); ++i) {
                    Frames(3);
                    result = State()["result"];
                }
                ASSERT_FALSE(result["video"].get<bool>()) << "the video never paid";
                // With a score of 50 and a roll of 3, the roll pays 150 and the video 300 more,
                // 450 in all.
                expected += 2 * score * multiplier;
                EXPECT_EQ(Money(), expected);
            }
        }

        const std::string panel = screen == "win"    ? "BattleWinPanel"
                                  : screen == "lose" ? "BattleLosePanel"
                                                     : "BattleWinBossPanel";
        Click("MainUI/" + panel + "/NextBut");
        // Waits for the transition to begin before waiting for it to end; without this loop the
        // next one could stop at once and the checks would run on the old screen.
        for (int i = 0; i < 200 && !MainUI::mInstance->IsInTransition(); ++i)
            Frames(1);
        for (int i = 0; i < 400 && MainUI::mInstance->IsInTransition(); ++i)
            Frames(1);
        ASSERT_FALSE(MainUI::mInstance->IsInTransition());
        EXPECT_EQ(Money(), expected) << "nothing more is paid on the way to the next battle";
        EXPECT_TRUE(State()["result"]["screen"].is_null());
        EXPECT_EQ(BattleTable::mInstance->mLevel, won ? level + 1 : level) << "the next battle's level";
        wins += won ? 1 : 0;
    }
    // The account is expected to start at level 1, so six wins and four losses end at level 7.
    EXPECT_EQ(AccountConfig::GetInt(AccountConfig::kLevel, 0), 1 + wins);
}
