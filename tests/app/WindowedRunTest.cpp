/*
 * Starts the built game as a child process, drives it through its console and judges the
 * screenshots it writes by colour. The offscreen tests press buttons with console commands, while
 * the Xvfb tests send real mouse events with xdotool and use the console to advance frames and
 * read state. Positions are passed around as console points on a 1080x1920 layout and are
 * converted only when a pixel is read or the mouse is moved. The game has to be told to run frames
 * after an input before its effect is checked, and pictures are loaded once their screenshot
 * command has answered or the game has ended.
 */
#include "ChildProcess.h"

#include <gtest/gtest.h>
#include <stb_image.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Both roots are set by the build. The screenshots go to a folder that TearDown leaves alone, so
// they can be looked at after the run, and a picture from an earlier run may still lie there.
const std::string kGame = std::string(QUIBBET_BINARY_DIR) + "/src/app/quibbet";
const std::string kShots = std::string(QUIBBET_SOURCE_DIR) + "/build/screenshots";

// Tries the program in each PATH entry in turn. For "/bin:/usr/bin" the entries are cut at 0 to 4
// and 5 to 13; the last one has no colon after it, so `end` becomes the length and the next
// `start`, 14, ends the loop.
bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string rest = path ? path : "";
    for (size_t start = 0; start <= rest.size();) {
        size_t end = rest.find(':', start);
        if (end == std::string::npos) end = rest.size();
        if (access((rest.substr(start, end - start) + "/" + program).c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

/// A picture read back from a PNG the game wrote.
struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;

    bool Load(const std::string& file) {
        int n = 0;
        // The final 4 asks for RGBA whatever the file holds, so the rest of the struct can count
        // on four bytes per pixel; `n` only receives the file's own channel count.
        unsigned char* data = stbi_load(file.c_str(), &width, &height, &n, 4);
        if (!data) return false;
        rgba.assign(data, data + static_cast<size_t>(width) * height * 4);
        stbi_image_free(data);
        return true;
    }
    /// The pixel under a console point (1080x1920 reference pixels, origin top-left).
    std::array<int, 3> AtConsole(double x, double y) const {
        // Needs a loaded picture, as the clamp has no valid range at width 0. In a 540 pixel wide
        // picture x = 1079 gives pixel 539, and x = 1080 would give 540, which the clamp brings
        // back to 539.
        const int px = std::clamp(static_cast<int>(x * width / 1080.0), 0, width - 1);
        const int py = std::clamp(static_cast<int>(y * height / 1920.0), 0, height - 1);
        const size_t i = (static_cast<size_t>(py) * width + px) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
    // Counts colours after cutting each channel to its top 4 bits, so that slight shading or
    // smoothing does not pass for variety. Alpha is left out, and the result is at most 4096.
    int DistinctColours() const {
        std::vector<bool> seen(4096, false);
        int n = 0;
        for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
            // Packs the three 4-bit values into 12 bits: (255, 128, 16) becomes 15, 8 and 1, which
            // is key 3969.
            const int key = (rgba[i] >> 4) << 8 | (rgba[i + 1] >> 4) << 4 | (rgba[i + 2] >> 4);
            if (!seen[key]) seen[key] = true, ++n;
        }
        return n;
    }
};

// Green has to lead both other channels by more than 25, so white, grey and black fail whatever
// their brightness.
bool Green(const std::array<int, 3>& c) {
    return c[1] > c[0] + 25 && c[1] > c[2] + 25;
}

/// The two sides' body colours as the field shows them, lit or in shade.
bool PlayerBlue(const std::array<int, 3>& c) {
    // The margin over green is the smaller one, so a lighter blue still counts: (60, 100, 130)
    // passes with leads of 70 and 30.
    return c[2] > c[0] + 60 && c[2] > c[1] + 15;
}
// Both margins must hold, which keeps yellow out: (220, 190, 40) leads green by only 30.
bool EnemyRed(const std::array<int, 3>& c) {
    return c[0] > c[1] + 70 && c[0] > c[2] + 60;
}

/// What a person sees of the field between the HUD and the bottom of the screen (console points).
struct FieldLook {
    // `blue` and `red` count sampled points, while `colours` counts distinct 12-bit colour keys.
    int blue = 0, red = 0, colours = 0;
};
// Samples every fourth console point between x = 60 and 1020, so the counts depend on the band and
// not on the size of the picture. The default band gives 250 rows of 240 points, 60000 in all,
// against which the tests' thresholds of 10 or 20 are small.
FieldLook LookAtField(const Picture& p, double top = 500, double bottom = 1500) {
    FieldLook look;
    std::vector<bool> seen(4096, false);
    for (double y = top; y < bottom; y += 4)
        for (double x = 60; x < 1020; x += 4) {
            const auto c = p.AtConsole(x, y);
            look.blue += PlayerBlue(c);
            look.red += EnemyRed(c);
            const int key = (c[0] >> 4) << 8 | (c[1] >> 4) << 4 | (c[2] >> 4);
            if (!seen[key]) seen[key] = true, ++look.colours;
        }
    return look;
}

/// An X server of our own for one test (the display number it picked is read from -displayfd).
class VirtualDisplay {
public:
    bool Start(std::string& error) {
        int fd = -1;
        // Descriptor 3 is where ChildProcess puts the child's end of the extra pipe, so the number
        // arrives apart from the server's normal output. Letting the server choose a free display
        // avoids clashes with others on the machine.
        if (!mServer.Start({"Xvfb", "-displayfd", "3", "-screen", "0", "1280x2048x24", "-nolisten", "tcp"},
                           {}, &fd)) {
            error = "cannot start Xvfb";
            return false;
        }
        std::string buffer;
        const std::optional<std::string> number = ChildProcess::ReadLineFrom(fd, buffer, 20);
        // One line is all that is needed from this pipe, and the caller of Start owns its read
        // end, so it is closed on success and on failure alike.
        close(fd);
        if (!number || number->empty()) {
            error = "Xvfb did not report its display";
            return false;
        }
        mDisplay = ":" + *number;
        return true;
    }
    const std::string& display() const { return mDisplay; }

private:
    // The server lives as long as this object and is ended by its destructor, so programs using
    // the display should be gone first.
    ChildProcess mServer;
    std::string mDisplay;
};

// Runs a program to its end and returns what it printed. The result is empty both when the program
// cannot start and when it prints nothing; its exit status is not passed on. Because the call
// waits, a mouse action has normally been sent before the next console command goes out.
std::string RunOnDisplay(const std::vector<std::string>& argv, const std::string& display) {
    ChildProcess p;
    if (!p.Start(argv, {"DISPLAY=" + display})) return {};
    std::string out;
    while (auto line = p.ReadLine(30))
        out += *line + "\n";
    p.Wait(30);
    return out;
}

class WindowedRun : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(access(kGame.c_str(), X_OK), 0) << kGame << " is not built";
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        mData =
            fs::temp_directory_path() / ("quibbet-windowed-" + std::to_string(getpid()) + "-" + info->name());
        // Clears what an earlier run with the same process id may have left, so that the game
        // starts with a new account.
        fs::remove_all(mData);
        fs::create_directories(kShots);
    }
    void TearDown() override { fs::remove_all(mData); }

    /// Sends a console command and returns its answer (fails the test on silence).
    static json Ask(ChildProcess& game, const std::string& command, double seconds = 120) {
        // Each command is paired with exactly one answer line. Sending a command without reading
        // its answer would hand that answer to the next call.
        EXPECT_TRUE(game.WriteLine(command));
        const std::optional<std::string> line = game.ReadLine(seconds);
        EXPECT_TRUE(line.has_value()) << "no answer to " << command;
        // With exceptions turned off, a line that is not JSON gives a discarded value instead of
        // throwing; silence gives a null value.
        return line ? json::parse(*line, nullptr, false) : json();
    }
    static std::array<double, 2> Centre(const json& answer) {
        return {answer["center"][0].get<double>(), answer["center"][1].get<double>()};
    }
    /// A point on a widget's middle line, `fraction` of its width from the left: clear of labels and icons.
    static std::array<double, 2> Along(const json& answer, double fraction) {
        // The rect holds the left edge first and the width third: left 100 and width 200 with a
        // fraction of 0.12 give x = 124.
        return {answer["rect"][0].get<double>() + answer["rect"][2].get<double>() * fraction,
                answer["center"][1].get<double>()};
    }

    /// Starts an X server into `display` and the game in a 540x960 window on it, driven through its console,
    /// and finds the window.
    void StartInWindow(VirtualDisplay& display, ChildProcess& game, std::string& window) {
        // The assertions here return only from this helper, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE to stop as well. `display` and `game` belong to the caller
        // because both must outlive the call.
        std::string error;
        ASSERT_TRUE(display.Start(error)) << error;
        // The dummy audio driver lets the game run on machines without a sound device.
        ASSERT_TRUE(game.Start(
            {kGame, "--window", "540x960", "--data-dir", mData.string(), "--seed", "7", "--script", "-"},
            {"DISPLAY=" + display.display(), "SDL_AUDIODRIVER=dummy"}));
        // With --sync xdotool waits until a window of that name exists, so no separate delay is
        // needed after the start.
        const std::string ids =
            RunOnDisplay({"xdotool", "search", "--sync", "--name", "Quibbet"}, display.display());
        ASSERT_FALSE(ids.empty()) << "the window is not on the display";
        // The search may print several ids, one per line; the first is used.
        window = ids.substr(0, ids.find('\n'));
    }
    /// After the start press: photographs the battle under way and, once it is played out, the result
    /// screen (`<prefix>-battle.png`, `<prefix>-result.png`), ends the game, and checks the pictures: both
    /// sides fighting on a drawn field, then the result screen over it.
    static void PlayOutTheBattle(ChildProcess& game, const std::string& prefix) {
        const std::string battle = prefix + "-battle.png", result = prefix + "-result.png";
        // Gives the fight four seconds of frames at 30 a second to get under way, so that the
        // first picture shows both sides in action.
        ASSERT_TRUE(Ask(game, "frames 120").value("ok", false));
        const json fight = Ask(game, "battle");
        EXPECT_TRUE(fight["battle"].value("start", false))
            << "the press started the battle: " << fight.dump();
        ASSERT_TRUE(Ask(game, "screenshot " + battle).value("ok", false));
        // The whole fight is played inside this one command, hence the much longer limit for its
        // answer.
        const json finish = Ask(game, "run-battle", 600);
        EXPECT_TRUE(finish.value("finished", false)) << finish.dump();
        ASSERT_TRUE(Ask(game, "frames 60").value("ok", false));
        ASSERT_TRUE(Ask(game, "screenshot " + result).value("ok", false));
        // The end of input ends the script and with it the game. Status 0 also says that no
        // console command failed on the way.
        game.CloseInput();
        EXPECT_EQ(game.Wait(60), 0);

        Picture picture;
        ASSERT_TRUE(picture.Load(battle));
        const FieldLook brawl = LookAtField(picture);
        EXPECT_GT(brawl.colours, 60) << "figures, effects and ground, not a flat field";
        EXPECT_GT(brawl.blue, 20) << "the player's side in the fight";
        EXPECT_GT(brawl.red, 10) << "the enemy's side in the fight";
        ASSERT_TRUE(picture.Load(result));
        EXPECT_GT(picture.DistinctColours(), 60) << "the result screen over the field";
    }

    fs::path mData;
};

TEST_F(WindowedRun, OffscreenTheHubIsDrawnAndItsButtonsHaveTheirColours) {
    ChildProcess game;
    ASSERT_TRUE(game.Start({kGame, "--offscreen", "--data-dir", mData.string(), "--seed", "7", "--script",
                            "-", "--screenshot", kShots + "/app-offscreen-last.png"},
                           {"SDL_AUDIODRIVER=dummy"}));
    const std::string hub = kShots + "/app-offscreen-hub.png";
    const json shot = Ask(game, "screenshot " + hub);
    ASSERT_TRUE(shot.value("ok", false)) << shot.dump();
    EXPECT_EQ(shot["width"], 540);
    EXPECT_EQ(shot["height"], 960);
    // Asked while the hub is still as it was photographed, because the rects are used later to
    // find pixels in that picture.
    const json take = Ask(game, "ui MainUI/GetTeamPanel/Card1/TakeButton");
    const json buy = Ask(game, "ui MainUI/MainPanel/BuyGrid/BuyButton");
    ASSERT_TRUE(take.value("visible", false)) << take.dump();
    game.CloseInput();
    // The game must have ended before the last check, as the --screenshot picture is written after
    // the final frame.
    EXPECT_EQ(game.Wait(60), 0);

    Picture picture;
    ASSERT_TRUE(picture.Load(hub));
    EXPECT_EQ(picture.width, 540);
    EXPECT_GT(picture.DistinctColours(), 60) << "not blank, not uniform";
    const auto [tx, ty] = Along(take, 0.12);
    EXPECT_TRUE(Green(picture.AtConsole(tx, ty))) << "the take button is a green pill";
    const auto [bx, by] = Along(buy, 0.9);
    EXPECT_TRUE(Green(picture.AtConsole(bx, by))) << "so is the slot's buy button, under the backdrop";
    EXPECT_TRUE(fs::exists(kShots + "/app-offscreen-last.png")) << "--screenshot after the last frame";
}

TEST_F(WindowedRun, OffscreenTheHubABattleAndItsResultLookLikeTheGame) {
    ChildProcess game;
    ASSERT_TRUE(
        game.Start({kGame, "--offscreen", "--data-dir", mData.string(), "--seed", "7", "--script", "-"},
                   {"SDL_AUDIODRIVER=dummy"}));
    // Taking the offered team puts it on the grid, which the blue count below relies on.
    ASSERT_TRUE(Ask(game, "click MainUI/GetTeamPanel/Card1/TakeButton").value("ok", false));
    ASSERT_TRUE(Ask(game, "frames 40").value("ok", false));
    const std::string hub = kShots + "/app-offscreen-loop-hub.png";
    ASSERT_TRUE(Ask(game, "screenshot " + hub).value("ok", false));
    // Read before the press, while the button is still on screen; its rect is matched against the
    // hub picture taken just above.
    const json start = Ask(game, "ui MainUI/MainPanel/StartBut");
    ASSERT_TRUE(Ask(game, "click MainUI/MainPanel/StartBut").value("ok", false));
    ASSERT_NO_FATAL_FAILURE(PlayOutTheBattle(game, kShots + "/app-offscreen-loop"));

    Picture picture;
    ASSERT_TRUE(picture.Load(hub));
    // A higher band than the one used for the fight, since the hub shows the grid and the waiting
    // enemies further up.
    const FieldLook field = LookAtField(picture, 250, 1100);
    EXPECT_GT(field.colours, 40) << "the field is drawn behind the hub";
    EXPECT_GT(field.blue, 20) << "the player's teams stand on the grid";
    EXPECT_GT(field.red, 10) << "the enemy formation waits beyond it";
    const auto [sx, sy] = Along(start, 0.15);
    EXPECT_TRUE(Green(picture.AtConsole(sx, sy))) << "the start button is a green pill";
}

TEST_F(WindowedRun, OffscreenTheLoadingScreenShowsInTheFirstFrames) {
    const std::string file = kShots + "/app-offscreen-loading.png";
    // The folder outlives test runs, so an old picture could otherwise satisfy the load below.
    fs::remove(file);
    ChildProcess game;
    // No script is given: the limit of 3 frames ends the run while the loading screen is still up.
    ASSERT_TRUE(game.Start({kGame, "--offscreen", "--data-dir", mData.string(), "--seed", "7", "--frames",
                            "3", "--screenshot", file},
                           {"SDL_AUDIODRIVER=dummy"}));
    EXPECT_EQ(game.Wait(60), 0);
    Picture picture;
    ASSERT_TRUE(picture.Load(file));
    EXPECT_GT(picture.DistinctColours(), 30);
    const auto corner = picture.AtConsole(40, 40);
    EXPECT_GT(corner[2], corner[0] + 50) << "the loading screen's blue";
    // The progress text and the title are white over it.
    int white = 0;
    // Looks at 240 rows of 85 points, 20400 in all, of which more than 50 must be nearly white.
    for (int y = 0; y < 1920; y += 8)
        for (int x = 200; x < 880; x += 8) {
            const auto c = picture.AtConsole(x, y);
            white += c[0] > 220 && c[1] > 220 && c[2] > 220;
        }
    EXPECT_GT(white, 50);
}

TEST_F(WindowedRun, HeadlessRunsHaveNothingToPhotograph) {
    ChildProcess game;
    ASSERT_TRUE(game.Start({kGame, "--headless", "--data-dir", mData.string(), "--script", "-"}));
    const json answer = Ask(game, "screenshot " + (mData / "x.png").string());
    // The default is true, so an answer without the member fails the check instead of passing it;
    // the same trick is used for `visible` further down.
    EXPECT_FALSE(answer.value("ok", true));
    EXPECT_NE(answer.value("error", "").find("headless"), std::string::npos) << answer.dump();
    game.CloseInput();
    game.Wait(30);
    ChildProcess refused;
    // A picture asked for on the command line is refused at once with status 2, so this run needs
    // no script to end it.
    ASSERT_TRUE(refused.Start({kGame, "--headless", "--data-dir", mData.string(), "--screenshot", "x.png"}));
    EXPECT_EQ(refused.Wait(30), 2);
}

TEST_F(WindowedRun, UnderXvfbTheRealWindowTakesRealClicks) {
    if (!OnPath("Xvfb") || !OnPath("xdotool"))
        GTEST_SKIP() << "needs Xvfb and xdotool (scripts/install-deps)";
    // Declared before the game so that it is destroyed after it: the server must not vanish under
    // a running client.
    VirtualDisplay display;
    ChildProcess game;
    std::string window;
    ASSERT_NO_FATAL_FAILURE(StartInWindow(display, game, window));
    const json take = Ask(game, "ui MainUI/GetTeamPanel/Card1/TakeButton");
    ASSERT_TRUE(take.value("visible", false)) << take.dump();
    // Kept for the end of the test, where the same point is compared with and without the panel
    // over it.
    ASSERT_TRUE(Ask(game, "screenshot " + kShots + "/app-xvfb-before.png").value("ok", false));

    // A 540x960 window shows the 1080x1920 layout at half size.
    const auto [cx, cy] = Centre(take);
    RunOnDisplay({"xdotool", "mousemove", "--window", window, std::to_string(static_cast<int>(cx / 2)),
                  std::to_string(static_cast<int>(cy / 2)), "click", "1"},
                 display.display());
    ASSERT_TRUE(Ask(game, "frames 30").value("ok", false));
    const json panel = Ask(game, "ui MainUI/GetTeamPanel");
    EXPECT_FALSE(panel.value("visible", true)) << "the click took the team: " << panel.dump();
    const std::string after = kShots + "/app-xvfb-after.png";
    ASSERT_TRUE(Ask(game, "screenshot " + after).value("ok", false));
    const json buy = Ask(game, "ui MainUI/MainPanel/BuyGrid/BuyButton");

    // A square window: the picture keeps 9:16 between black bars, and clicks still land where they aim.
    RunOnDisplay({"xdotool", "windowsize", window, "800", "800"}, display.display());
    ASSERT_TRUE(Ask(game, "frames 10").value("ok", false));
    const json square = Ask(game, "screenshot " + kShots + "/app-xvfb-square.png");
    // A 9:16 picture 800 high is 800 * 9 / 16 = 450 wide.
    EXPECT_EQ(square["width"], 450);
    EXPECT_EQ(square["height"], 800);
    const std::string money = Ask(game, "get Account.Money").value("value", "");
    // The rect was read before the resize but still holds, because console points do not depend on
    // the window's size.
    const auto [sx, sy] = Along(buy, 0.9);
    // The black bars are (800 - 450) / 2 = 175 pixels wide on each side. The layout's middle,
    // (540, 960), therefore maps to 175 + 225 = 400 across and 400 down, the centre of the window.
    RunOnDisplay(
        {"xdotool", "mousemove", "--window", window, std::to_string(static_cast<int>(175 + sx * 450 / 1080)),
         std::to_string(static_cast<int>(sy * 800 / 1920)), "click", "1"},
        display.display());
    ASSERT_TRUE(Ask(game, "frames 10").value("ok", false));
    EXPECT_NE(Ask(game, "get Account.Money").value("value", ""), money) << "the slot was bought";
    game.CloseInput();
    EXPECT_EQ(game.Wait(60), 0);

    Picture before, picture;
    ASSERT_TRUE(before.Load(kShots + "/app-xvfb-before.png"));
    ASSERT_TRUE(picture.Load(after));
    EXPECT_GT(picture.DistinctColours(), 60);
    const auto [bx, by] = Along(buy, 0.9);
    const auto lit = picture.AtConsole(bx, by), dimmed = before.AtConsole(bx, by);
    EXPECT_TRUE(Green(lit));
    EXPECT_GT(lit[1], dimmed[1] + 40) << "with the panel gone the hub is no longer dimmed";
}

/// Moves the mouse over the window to a console point (a 540x960 window shows the layout at half size).
std::vector<std::string> MouseTo(const std::string& window, double x, double y) {
    // Builds the arguments without running them, so a caller can append a click. Positions are cut
    // to whole pixels: (545, 961) becomes 272 and 480.
    return {"xdotool",
            "mousemove",
            "--window",
            window,
            std::to_string(static_cast<int>(x / 2)),
            std::to_string(static_cast<int>(y / 2))};
}

TEST_F(WindowedRun, UnderXvfbAPlayerMergesStartsAndWatchesABattle) {
    if (!OnPath("Xvfb") || !OnPath("xdotool"))
        GTEST_SKIP() << "needs Xvfb and xdotool (scripts/install-deps)";
    // Two equal teams on the grid, set up through the console of a headless run over the same folder.
    {
        ChildProcess setup;
        ASSERT_TRUE(
            setup.Start({kGame, "--headless", "--data-dir", mData.string(), "--seed", "7", "--script", "-"}));
        // Each entry is a team and the slot it stands on: team 101 on slot 103 and again on slot
        // 104.
        ASSERT_TRUE(Ask(setup, "set Account.RobotTeamGrid 101:103,101:104,").value("ok", false));
        setup.CloseInput();
        // The setup run must be over before the windowed game opens the same folder, and status 0
        // confirms that the command was accepted.
        ASSERT_EQ(setup.Wait(60), 0);
    }
    VirtualDisplay display;
    ChildProcess game;
    std::string window;
    ASSERT_NO_FATAL_FAILURE(StartInWindow(display, game, window));
    // The camera settles on the grid (it blends in as the battle is built) before the slots are aimed at.
    ASSERT_TRUE(Ask(game, "frames 90").value("ok", false));

    // The drag: press over slot 103, move over to 104 a step a frame, release there.
    const json grid = Ask(game, "grid");
    std::array<double, 2> from{}, to{};
    for (const json& slot : grid["slots"]) {
        if (slot["id"] == 103) from = {slot["screen"][0].get<double>(), slot["screen"][1].get<double>()};
        if (slot["id"] == 104) to = {slot["screen"][0].get<double>(), slot["screen"][1].get<double>()};
    }
    // The third slot in the list is 103; finding team 101 there shows that the prepared grid was
    // loaded before the drag starts.
    ASSERT_EQ(grid["slots"][2]["team"], 101) << grid.dump();
    // The pointer is moved and given frames first, so the game knows where it is when the button
    // goes down.
    RunOnDisplay(MouseTo(window, from[0], from[1]), display.display());
    ASSERT_TRUE(Ask(game, "frames 3").value("ok", false));
    RunOnDisplay({"xdotool", "mousedown", "1"}, display.display());
    ASSERT_TRUE(Ask(game, "frames 5").value("ok", false));
    for (int step = 1; step <= 6; ++step) {
        // Runs from 1/6 to exactly 1, so the last move ends on slot 104 itself; step 3 is halfway.
        // The frames after each move let the game see a drag and not a single jump.
        const double t = step / 6.0;
        RunOnDisplay(MouseTo(window, from[0] + (to[0] - from[0]) * t, from[1] + (to[1] - from[1]) * t),
                     display.display());
        ASSERT_TRUE(Ask(game, "frames 2").value("ok", false));
    }
    RunOnDisplay({"xdotool", "mouseup", "1"}, display.display());
    ASSERT_TRUE(Ask(game, "frames 30").value("ok", false));
    const json merged = Ask(game, "grid");
    // A merge leaves one occupied slot holding 102. Had the drag done nothing, there would be two
    // teams of 101, giving 2 and 0.
    int level_two = 0, teams = 0;
    for (const json& slot : merged["slots"])
        if (!slot["team"].is_null()) ++teams, level_two += slot["team"] == 102;
    EXPECT_EQ(teams, 1) << merged.dump();
    EXPECT_EQ(level_two, 1) << "the two teams merged into one of level 2: " << merged.dump();
    const std::string hub = kShots + "/app-xvfb-loop-hub.png";
    ASSERT_TRUE(Ask(game, "screenshot " + hub).value("ok", false));

    // The start button, pressed with the mouse.
    const json start = Ask(game, "ui MainUI/MainPanel/StartBut");
    ASSERT_TRUE(start.value("visible", false)) << start.dump();
    const auto [sx, sy] = Centre(start);
    std::vector<std::string> click = MouseTo(window, sx, sy);
    // Appending the click makes xdotool move and press in one call, at the same spot.
    click.insert(click.end(), {"click", "1"});
    RunOnDisplay(click, display.display());
    ASSERT_NO_FATAL_FAILURE(PlayOutTheBattle(game, kShots + "/app-xvfb-loop"));

    Picture picture;
    ASSERT_TRUE(picture.Load(hub));
    EXPECT_GT(LookAtField(picture, 250, 1100).blue, 20) << "the merged team on its slot";
}

}  // namespace
