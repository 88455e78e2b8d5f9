/*
 * Runs the game binary as a child process with autoplay flags and judges it by its exit status and
 * printed lines. Play starts it through the shell and collects the output; the static helpers then
 * pick out the battle and summary lines and split them into fields. Data folders and settings live
 * in a temporary folder that each test creates and removes. Runs that must agree are compared
 * without their wall-clock fields, which depend on the machine.
 */
#include "ChildProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string kGame = std::string(QUIBBET_BINARY_DIR) + "/src/app/quibbet";

// A status of -1 means that the game did not start or gave no exit status in time. It also passes
// a "not zero" check, so a test that expects a refusal has to look at the output as well.
struct GameRun {
    int status = -1;
    std::vector<std::string> lines;
};

class AutoPlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name keep test processes that run side by side out of each other's
        // files.
        mDir = std::filesystem::temp_directory_path() /
               ("quibbet-autoplay-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(mDir);
        std::filesystem::create_directories(mDir);
    }
    void TearDown() override { std::filesystem::remove_all(mDir); }

    /// Runs the game with `args` (standard error joined to the output) and collects its lines.
    static GameRun Play(const std::vector<std::string>& args, double seconds = 600) {
        // `exec` replaces the shell with the game, so the status collected below is the game's
        // own. The arguments are wrapped in single quotes, so none may contain one.
        std::string command = "exec '" + kGame + "'";
        for (const std::string& a : args)
            command += " '" + a + "'";
        command += " 2>&1";
        ChildProcess child;
        GameRun run;
        // The dummy driver lets the game open audio on a machine without a sound device.
        if (!child.Start({"/bin/sh", "-c", command}, {"SDL_AUDIODRIVER=dummy"})) return run;
        child.CloseInput();
        // The output is drained before the wait, because a child that fills its pipe blocks and
        // would not exit. `seconds` is handed to each read and again to the wait, so it does not
        // bound the whole run.
        while (auto line = child.ReadLine(seconds))
            run.lines.push_back(*line);
        run.status = child.Wait(seconds).value_or(-1);
        return run;
    }

    /// A fresh data folder for one run.
    std::string Folder(const std::string& name) const {
        // The path is cleared but not created; making the folder is left to the game, as for a
        // first start.
        const std::filesystem::path p = mDir / name;
        std::filesystem::remove_all(p);
        return p.string();
    }

    std::string SettingsFile(const std::string& json) const {
        const std::filesystem::path p = mDir / "settings.json";
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before a game reads it. The file name is fixed: a second call in the same test
        // overwrites the first file.
        std::ofstream(p) << json;
        return p.string();
    }

    static std::string Joined(const GameRun& run) {
        std::string all;
        for (const std::string& l : run.lines)
            all += l + "\n";
        return all;
    }

    /// The progress lines of a run, and its summary line.
    static std::vector<std::string> BattleLines(const GameRun& run) {
        std::vector<std::string> out;
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test; a log line that merely mentions "battle=" further on is not taken.
        for (const std::string& l : run.lines)
            if (l.rfind("battle=", 0) == 0) out.push_back(l);
        return out;
    }
    // Gives the first match, or an empty string when the run printed no summary; Fields turns that
    // into an empty map.
    static std::string SummaryLine(const GameRun& run) {
        for (const std::string& l : run.lines)
            if (l.rfind("summary ", 0) == 0) return l;
        return "";
    }
    /// The `key=value` fields of a line after its first word ("summary") or from its start.
    static std::map<std::string, std::string> Fields(const std::string& line) {
        std::map<std::string, std::string> fields;
        std::istringstream words(line);
        // Words without "=" are skipped, which drops the leading "summary". The split is at the
        // first "=", so "battle=1 level=3" gives battle 1 and level 3; a repeated key keeps its
        // last value.
        for (std::string word; words >> word;)
            if (const size_t eq = word.find('='); eq != std::string::npos)
                fields[word.substr(0, eq)] = word.substr(eq + 1);
        return fields;
    }
    /// A line without its wall-clock fields, which differ from run to run.
    static std::map<std::string, std::string> WithoutWallClock(const std::string& line) {
        std::map<std::string, std::string> fields = Fields(line);
        // One list serves both kinds of line: battle lines carry wall_ms, the summary wall_s and
        // fps. Erasing an absent key does nothing.
        for (const char* key : {"wall_ms", "wall_s", "fps"})
            fields.erase(key);
        return fields;
    }
    static bool IsCount(const std::string& text) {
        // Empty text is refused, and so are signs and points: "-5" and "1.0" are not counts.
        return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
    }
    /// Digits, a point and exactly two decimals.
    static bool IsSeconds(const std::string& text) {
        const size_t point = text.find('.');
        // For "12.34" the point is at 2 and the size is 5, that is 2 + 3, so it passes. "12.3" is
        // too short, and ".50" fails because its whole part is empty.
        return point != std::string::npos && IsCount(text.substr(0, point)) && text.size() == point + 3 &&
               IsCount(text.substr(point + 1));
    }

    std::filesystem::path mDir;
};

TEST_F(AutoPlayTest, BadFlagsAndSettingsAreRefusedWithAMessage) {
    const std::string bad_videos = SettingsFile(R"({"autoplay.videos": "sometimes"})");
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // Each message is a fragment looked for anywhere in the output, so the exact wording may
    // change as long as the fragment stays. The two skill values lie just outside the range 0 to
    // 1, one on each side.
    const std::vector<Case> cases = {
        {{"--headless", "--autoplay", "0"}, "--autoplay"},
        {{"--headless", "--autoplay", "many"}, "--autoplay"},
        {{"--autoplay", "2"}, "add --headless"},
        {{"--headless", "--autoplay", "2", "--autoplay-skill", "1.5"}, "--autoplay-skill"},
        {{"--headless", "--autoplay", "2", "--autoplay-skill", "-0.1"}, "--autoplay-skill"},
        {{"--headless", "--autoplay-skill", "0.5"}, "--autoplay"},
        {{"--headless", "--autoplay", "2", "--script", "-"}, "no --script"},
        {{"--headless", "--autoplay", "2", "--frames", "10"}, "no --frames"},
        {{"--headless", "--autoplay", "2", "--settings", bad_videos, "--data-dir", Folder("v")},
         "autoplay.videos"},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& a : c.args)
            shown += a + " ";
        const GameRun run = Play(c.args, 60);
        EXPECT_NE(run.status, 0) << shown;
        EXPECT_NE(Joined(run).find(c.message), std::string::npos) << shown << "\n" << Joined(run);
        // A refusal has to come before play starts, so not even one battle line may appear.
        EXPECT_TRUE(BattleLines(run).empty()) << shown;
    }
}

TEST_F(AutoPlayTest, ASeededRunPrintsALinePerBattleAndRepeatsExactly) {
    const std::vector<std::string> args = {"--headless", "--autoplay",       "5", "--seed",
                                           "11",         "--autoplay-skill", "1"};
    // Both runs get the same flags but a folder of their own; sharing one would let the second
    // continue from the first one's progress instead of starting at level 1.
    auto with_folder = [&](const std::string& name) {
        std::vector<std::string> a = args;
        a.insert(a.end(), {"--data-dir", Folder(name)});
        return a;
    };
    const GameRun first = Play(with_folder("first"));
    ASSERT_EQ(first.status, 0) << Joined(first);
    const std::vector<std::string> lines = BattleLines(first);
    // Fatal on purpose: the summary checks below count on exactly five battles.
    ASSERT_EQ(lines.size(), 5u) << Joined(first);
    const std::vector<std::string> keys = {"battle", "level", "outcome", "rating",  "score",
                                           "gold",   "teams", "game_s",  "wall_ms", "buy_price"};
    int wins = 0, previous_level = 0;
    bool previous_win = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        // Not const, so that `[]` can be used: a missing field reads as empty text and fails its
        // check instead of throwing.
        std::map<std::string, std::string> f = Fields(lines[i]);
        std::vector<std::string> order;
        std::istringstream words(lines[i]);
        // The map has lost the order of the words, so the line is split again. A stray word
        // without "=" is kept whole here and makes the comparison fail.
        for (std::string word; words >> word;)
            order.push_back(word.substr(0, word.find('=')));
        EXPECT_EQ(order, keys) << "the fields, in their order: " << lines[i];
        EXPECT_EQ(f["battle"], std::to_string(i + 1));
        for (const char* key : {"level", "score", "gold", "teams", "wall_ms"})
            EXPECT_TRUE(IsCount(f[key])) << key << ": " << lines[i];
        EXPECT_TRUE(IsSeconds(f["game_s"])) << lines[i];
        EXPECT_TRUE(f["outcome"] == "win" || f["outcome"] == "lose") << lines[i];
        EXPECT_TRUE(f["rating"] == "great" || f["rating"] == "awesome" || f["rating"] == "perfect")
            << "full skill stops inside the great bound: " << lines[i];
        // A fresh account starts at level 1; a win moves one level on, a loss plays the level again.
        const int level = IsCount(f["level"]) ? std::stoi(f["level"]) : -1;
        // Win, loss, win gives the levels 1, 2, 2. Text that is not a count becomes -1, which
        // fails here instead of making std::stoi throw.
        EXPECT_EQ(level, i == 0 ? 1 : previous_level + (previous_win ? 1 : 0)) << lines[i];
        previous_level = level;
        previous_win = f["outcome"] == "win";
        wins += previous_win ? 1 : 0;
    }
    const std::string summary = SummaryLine(first);
    std::map<std::string, std::string> s = Fields(summary);
    EXPECT_EQ(s["battles"], "5") << summary;
    EXPECT_EQ(s["wins"], std::to_string(wins)) << summary;
    EXPECT_EQ(s["losses"], std::to_string(5 - wins)) << summary;
    // Both variables now describe the fifth battle: won at level 4, the summary must say 5; lost
    // there, 4. Levels do not go down, so the last one is also the highest.
    EXPECT_EQ(s["highest_level"], std::to_string(previous_level + (previous_win ? 1 : 0)))
        << "the highest level reached: " << summary;
    for (const char* key : {"gold_earned", "gold_spent", "fps"})
        EXPECT_TRUE(IsCount(s[key])) << key << ": " << summary;
    EXPECT_TRUE(IsSeconds(s["mean_battle_s"])) << summary;
    EXPECT_FALSE(s["wall_s"].empty()) << summary;

    const GameRun second = Play(with_folder("second"));
    ASSERT_EQ(second.status, 0) << Joined(second);
    const std::vector<std::string> again = BattleLines(second);
    // Must hold before the loop, which indexes both lists with the same `i`.
    ASSERT_EQ(again.size(), lines.size());
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(WithoutWallClock(again[i]), WithoutWallClock(lines[i])) << again[i] << "\n" << lines[i];
    // Covers what the battle lines do not show, such as the gold spent.
    EXPECT_EQ(WithoutWallClock(SummaryLine(second)), WithoutWallClock(summary));
}

TEST_F(AutoPlayTest, NoSkillStopsOutsideTheGreatBound) {
    // The counterpart to the full-skill run: none of the ratings great, awesome or perfect may
    // turn up. Either of the two lower ones is accepted.
    const GameRun run = Play({"--headless", "--autoplay", "3", "--seed", "5", "--autoplay-skill", "0",
                              "--data-dir", Folder("clumsy")});
    ASSERT_EQ(run.status, 0) << Joined(run);
    const std::vector<std::string> lines = BattleLines(run);
    ASSERT_EQ(lines.size(), 3u) << Joined(run);
    for (const std::string& l : lines)
        EXPECT_TRUE(l.find("rating=ooops") != std::string::npos || l.find("rating=good") != std::string::npos)
            << l;
}

TEST_F(AutoPlayTest, ABattlePastItsGameTimeLimitEndsTheRunWithStatusOne) {
    // The first battle of a fresh account lasts several seconds of fight.
    const std::string settings = SettingsFile(R"({"autoplay.battle_limit": "1"})");
    // Three battles are asked for, yet the limit of one game second already stops the first, which
    // shows that the run ends there and does not go on to the next.
    const GameRun run = Play({"--headless", "--autoplay", "3", "--seed", "2", "--settings", settings,
                              "--data-dir", Folder("slow")});
    // Exactly 1 is required, which tells this ending apart from the -1 that Play reports when the
    // game gave no status.
    EXPECT_EQ(run.status, 1) << Joined(run);
    EXPECT_TRUE(BattleLines(run).empty()) << Joined(run);
    EXPECT_NE(Joined(run).find("battle 1 at level 1 ran past its limit of 1 game seconds"), std::string::npos)
        << Joined(run);
    // A summary is still printed after the abort, and the unfinished battle is not counted in it.
    // The space after the 0 marks the end of the value.
    EXPECT_NE(SummaryLine(run).find("summary battles=0 "), std::string::npos) << Joined(run);
}

// The drawn game offscreen runs the same fixed frames as headless, so the bot plays the very same battles.
TEST_F(AutoPlayTest, OffscreenTheBotPlaysTheSameGameAsHeadless) {
    const GameRun drawn =
        Play({"--offscreen", "--autoplay", "1", "--seed", "3", "--data-dir", Folder("drawn")});
    ASSERT_EQ(drawn.status, 0) << Joined(drawn);
    const GameRun headless =
        Play({"--headless", "--autoplay", "1", "--seed", "3", "--data-dir", Folder("headless")});
    ASSERT_EQ(headless.status, 0) << Joined(headless);
    // Checked first, because the comparison below takes element 0 of both lists.
    ASSERT_EQ(BattleLines(drawn).size(), 1u) << Joined(drawn);
    ASSERT_EQ(BattleLines(headless).size(), 1u) << Joined(headless);
    // Compared as maps, so a field that only one of the two runs prints also fails the test.
    EXPECT_EQ(WithoutWallClock(BattleLines(drawn)[0]), WithoutWallClock(BattleLines(headless)[0]))
        << BattleLines(drawn)[0] << "\n"
        << BattleLines(headless)[0];
}

}  // namespace
