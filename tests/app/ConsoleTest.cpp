/*
 * Runs the whole application inside the test process, without a window, and checks its console
 * protocol. Play() feeds a script through a string stream to Application::Run and splits the
 * output into one answer per line, next to the exit status. The data folder lasts for one test, so
 * two Play() calls in the same test share saved preferences, with an Engine::Reset() between them.
 */
#include "app/Application.h"
#include "platform/kernel/Engine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace {

struct Outcome {
    int status;
    std::vector<std::string> answers;
};

class ConsoleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep runs side by side out of each other's folder.
        mDir = std::filesystem::temp_directory_path() /
               ("quibbet-console-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(mDir);
    }
    void TearDown() override { std::filesystem::remove_all(mDir); }

    // Without `frames` the run lasts until the script ends or quits; with it, the run stops after
    // that many frames even in the middle of a command.
    Outcome Play(const std::string& script, std::optional<long long> frames = std::nullopt) {
        app::AppOptions o;
        o.headless = true;
        o.dataDir = mDir.string();
        o.script = "-";
        o.seed = 1;
        o.frames = frames;
        std::istringstream in(script);
        std::ostringstream out;
        const int status = app::Application::Run(o, in, out);
        Outcome r{status, {}};
        std::istringstream lines(out.str());
        for (std::string l; std::getline(lines, l);)
            r.answers.push_back(l);
        return r;
    }
    std::filesystem::path mDir;
};

TEST_F(ConsoleTest, AnswersOneJsonLinePerCommandAndSkipsComments) {
    const Outcome r = Play("# a comment\n\necho hello  world\nframes 3\nframes 2\nwait 0.5\n");
    EXPECT_EQ(r.status, 0);
    ASSERT_EQ(r.answers.size(), 4u);
    EXPECT_EQ(r.answers[0], R"({"ok":true,"text":"hello  world"})");
    // Skips the member's name, two quotes and a colon: 8 characters for "frame". A missing member
    // gives -1.
    auto number = [](const std::string& answer, const std::string& member) {
        const size_t at = answer.find("\"" + member + "\":");
        return at == std::string::npos ? -1.0 : std::stod(answer.substr(at + member.size() + 3));
    };
    const double first = number(r.answers[1], "frame");
    EXPECT_GE(first, 4) << "the first command runs after the boot's first frames";
    EXPECT_EQ(number(r.answers[2], "frame"), first + 2);
    // Headless frames last 1/30 s, so the half second is about 15 frames; the check allows one
    // frame of rounding.
    EXPECT_NEAR(number(r.answers[3], "time"), (first + 2) / 30.0 + 0.5, 1.0 / 30.0);
}

TEST_F(ConsoleTest, BadCommandsAreErrorLinesAndTheExitStatusIsOne) {
    const Outcome r = Play("bogus\nframes\nframes -2\nwait soon\nprefs get\necho still alive\n");
    EXPECT_EQ(r.status, 1);
    ASSERT_EQ(r.answers.size(), 6u);
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(r.answers[i].rfind(R"({"ok":false,"error":")", 0), 0u) << r.answers[i];
    EXPECT_EQ(r.answers[0], R"({"ok":false,"error":"unknown command: bogus"})");
    EXPECT_EQ(r.answers[5], R"({"ok":true,"text":"still alive"})");
}

TEST_F(ConsoleTest, QuitStopsReadingAndPrefsSurviveARestart) {
    Outcome r = Play("prefs set StartUp 1\nprefs set Name Ada\nquit\necho never\n");
    EXPECT_EQ(r.status, 0);
    // Two for the settings and one for quit itself; the echo after it gets none.
    ASSERT_EQ(r.answers.size(), 3u);
    platform::Engine::Reset();
    r = Play("prefs get StartUp\nprefs get Name\nprefs get Missing\n");
    ASSERT_EQ(r.answers.size(), 3u);
    EXPECT_EQ(r.answers[0], R"({"ok":true,"key":"StartUp","value":1})");
    EXPECT_EQ(r.answers[1], R"({"ok":true,"key":"Name","value":"Ada"})");
    EXPECT_EQ(r.answers[2], R"({"ok":false,"error":"no preference Missing"})");
}

TEST_F(ConsoleTest, FramesOptionEndsTheRun) {
    const Outcome r = Play("frames 100\n", 10);
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.answers.empty()) << "the run ended before the command could answer";
}

}  // namespace
