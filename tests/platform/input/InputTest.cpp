/*
 * Checks that pointer and key events, pushed straight into InputSystem or given as console
 * commands, reach game code in the right frame with the right phase and position. A Probe
 * component samples Input in each Update and appends one Seen to the fixture's vector, so an index
 * into that vector is a frame number counted from the last clear. Events are pushed first and show
 * up only once a frame runs, either through Frames or inside Run, which returns after the command
 * has its answer.
 */
#include "InputFixture.h"

#include "platform/input/Input.h"
#include "platform/kernel/GameObject.h"
#include "platform/kernel/Time.h"

#include <vector>

using namespace platform;

namespace {

/// What game code sees of the pointer in one Update.
struct Seen {
    int frame = 0;
    bool down = false, held = false, up = false;
    Vector3 mouse;
    int touches = 0;
    Touch touch;
    bool back = false;
};

/// Records the pointer and the back key from Update, where the game reads them.
class Probe : public ComponentT<Probe> {
public:
    explicit Probe(std::vector<Seen>* log = nullptr) : mLog(log) {}
    void Update() override {
        Seen s;
        s.frame = Time::frameCount();
        s.down = Input::GetMouseButtonDown(0);
        s.held = Input::GetMouseButton(0);
        s.up = Input::GetMouseButtonUp(0);
        s.mouse = Input::mousePosition();
        s.touches = Input::touchCount();
        // A touch is asked for only when there is one. Otherwise s.touch keeps its defaults, so
        // look at touches before trusting it.
        if (s.touches > 0) s.touch = Input::GetTouch(0);
        s.back = Input::GetKeyDown(Key::Escape);
        if (mLog) mLog->push_back(s);
    }
    // Not owned: the vector belongs to the fixture and must outlive the probe's last Update. With
    // null the probe samples but records nothing.
    std::vector<Seen>* mLog;
};

class PointerTest : public InputTest {
protected:
    void SetUp() override {
        InputTest::SetUp();
        GameObject::Create("Probe")->AddComponent<Probe>(&seen);
        Frames(1);  // Start runs before the first Update
        // Drops the warm-up frame, so that seen[0] is the first frame a test runs itself.
        seen.clear();
    }
    std::vector<Seen> seen;
};

}  // namespace

TEST_F(PointerTest, TheMouseIsTouchZeroThroughItsPhases) {
    // Each event gets two frames: the first shows the change, the second shows that one-frame
    // states such as down, Moved and Ended do not linger.
    InputSystem::PushPointer(PointerAction::Press, 100, 200);
    Frames(2);
    InputSystem::PushPointer(PointerAction::Move, 110, 220);
    Frames(2);
    InputSystem::PushPointer(PointerAction::Release, 120, 230);
    Frames(2);
    ASSERT_EQ(seen.size(), 6u);

    struct Expect {
        bool down, held, up;
        int touches;
        TouchPhase phase;
        Vector2 position, delta;
    };
    // One row per frame. The release also carries movement: from (110, 220) to (120, 230) gives a
    // delta of (10, 10) in the Ended frame. The touch still counts in that frame, although held is
    // already false, and is gone in the next.
    const Expect expected[] = {
        {true, true, false, 1, TouchPhase::Began, {100, 200}, {0, 0}},
        {false, true, false, 1, TouchPhase::Stationary, {100, 200}, {0, 0}},
        {false, true, false, 1, TouchPhase::Moved, {110, 220}, {10, 20}},
        {false, true, false, 1, TouchPhase::Stationary, {110, 220}, {0, 0}},
        {false, false, true, 1, TouchPhase::Ended, {120, 230}, {10, 10}},
        {false, false, false, 0, TouchPhase::Began, {0, 0}, {0, 0}},
    };
    for (size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        const Seen& s = seen[i];
        const Expect& e = expected[i];
        EXPECT_EQ(s.down, e.down);
        EXPECT_EQ(s.held, e.held);
        EXPECT_EQ(s.up, e.up);
        ASSERT_EQ(s.touches, e.touches);
        // The last row has no touch, so its phase and positions are only fillers and must not be
        // compared.
        if (e.touches == 0) continue;
        EXPECT_EQ(s.touch.fingerId, 0);
        EXPECT_EQ(s.touch.phase, e.phase);
        EXPECT_EQ(s.touch.position, e.position);
        EXPECT_EQ(s.touch.deltaPosition, e.delta);
        EXPECT_EQ(s.mouse, Vector3(e.position.x, e.position.y, 0));
    }
}

TEST_F(PointerTest, EventsOfOneFrameThatChangeAButtonTwiceSpreadOverFramesInOrder) {
    // A fast click and a second press arrive together; moves between them do not hold anything up.
    InputSystem::PushPointer(PointerAction::Press, 10, 10);
    InputSystem::PushPointer(PointerAction::Move, 20, 20);
    InputSystem::PushPointer(PointerAction::Release, 30, 30);
    InputSystem::PushPointer(PointerAction::Press, 40, 40);
    // Three button changes need three frames: press with its move, release, press. The fourth
    // frame has no event left and shows the second press as held but no longer down.
    Frames(4);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_TRUE(seen[0].down);
    EXPECT_EQ(seen[0].mouse, Vector3(20, 20, 0))
        << "the move after the press is applied in the press's frame";
    EXPECT_EQ(seen[0].touch.phase, TouchPhase::Began);
    EXPECT_TRUE(seen[1].up);
    EXPECT_FALSE(seen[1].down);
    EXPECT_EQ(seen[1].touch.phase, TouchPhase::Ended);
    EXPECT_TRUE(seen[2].down);
    EXPECT_EQ(seen[2].touch.phase, TouchPhase::Began);
    EXPECT_EQ(seen[2].touch.position, Vector2(40, 40));
    EXPECT_FALSE(seen[3].down);
    EXPECT_TRUE(seen[3].held);
    EXPECT_EQ(InputSystem::QueuedEvents(), 0u);

    // A lost release: a second press changes nothing; a release without a press only moves the pointer.
    InputSystem::PushPointer(PointerAction::Press, 50, 50);
    InputSystem::PushPointer(PointerAction::Release, 60, 60);
    InputSystem::PushPointer(PointerAction::Release, 70, 70);
    Frames(3);
    // The button has been held since the press at (40, 40), so the press at (50, 50) is no change
    // and does not use up a frame: the release that follows it is seen in this same frame.
    EXPECT_FALSE(seen[4].down);
    EXPECT_TRUE(seen[4].up);
    EXPECT_FALSE(seen[5].up);
    EXPECT_EQ(seen[5].mouse, Vector3(70, 70, 0));
}

TEST_F(PointerTest, EngineResetLetsGoOfEverything) {
    InputSystem::PushPointer(PointerAction::Press, 10, 10);
    InputSystem::PushKey(Key::Space, true);
    Frames(1);
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetKey(Key::Space));
    // No frame runs between this push and the reset, so the release is still queued when the reset
    // comes.
    InputSystem::PushPointer(PointerAction::Release, 10, 10);
    Engine::Reset();
    Frames(1);
    // The reset destroys the probe along with every other object, so Input is read directly here
    // instead of through seen.
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0)) << "a queued event does not outlive the reset";
    EXPECT_FALSE(Input::GetKey(Key::Space));
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(PointerTest, ConsoleCoordinatesAreTopLeftReferencePixelsOnAnyScreen) {
    struct Case {
        int width, height;
        // Reference y counts down from the top, screen y up from the bottom. At 1080x1920, y is
        // 1920 - 480 = 1440. At 540x960 the scale is 0.5, giving 270 and 960 - 240 = 720. At
        // 1080x2400 the lower bar lifts 1440 by 240 to 1680.
        Vector2 screen;  // of the reference point (540, 480)
    };
    // 540x960 halves everything; 1080x2400 keeps the scale and adds 240-pixel bars above and below.
    const Case cases[] = {{1080, 1920, {540, 1440}}, {540, 960, {270, 720}}, {1080, 2400, {540, 1680}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        Screen::SetResolution(c.width, c.height);
        // The cases share one vector, so it is emptied for seen[0] to be the press of this case.
        seen.clear();
        const int before = Time::frameCount();
        const nlohmann::json a = Answer(Run("tap 540 480"));
        ASSERT_FALSE(a.contains("error")) << a;
        EXPECT_EQ(a["screen"], nlohmann::json::array({c.screen.x, c.screen.y}));
        EXPECT_EQ(a["frame"], before + 2)
            << "a tap presses in one frame and releases in the next, then answers";
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_TRUE(seen[0].down);
        EXPECT_TRUE(seen[1].up);
        EXPECT_EQ(seen[1].mouse, Vector3(c.screen.x, c.screen.y, 0));
    }
}

TEST_F(PointerTest, PressMoveAndReleaseCommandsAnswerAfterTheirFrame) {
    const nlohmann::json pressed = Answer(Run("press 100 1820"));
    // The y axis is flipped: 1920 - 1820 = 100. In the same way 1720 becomes 200 below.
    EXPECT_EQ(pressed["screen"], nlohmann::json::array({100, 100}));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen.back().down);
    Run("move 200 1720");
    EXPECT_EQ(seen.back().touch.phase, TouchPhase::Moved);
    EXPECT_EQ(seen.back().touch.position, Vector2(200, 200));
    Run("release 200 1720");
    EXPECT_TRUE(seen.back().up);
    // Three commands, one frame each: unlike a tap, none of them needs a second frame.
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(PointerTest, KeysAreTappedOverTwoFramesAndEscapeIsTheBackKey) {
    const nlohmann::json a = Answer(Run("key back"));
    EXPECT_EQ(a["key"], "Escape");
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[0].back);
    EXPECT_FALSE(seen[1].back);
    // The command returns after its release frame, so the key is no longer held but its up state
    // can still be read.
    EXPECT_FALSE(Input::GetKey(Key::Escape));
    EXPECT_TRUE(Input::GetKeyUp(Key::Escape));

    // Names match in any letter case, a digit stands for its Alpha key, and "enter" is another
    // name for Return.
    const struct {
        const char* name;
        Key key;
    } names[] = {{"Escape", Key::Escape},
                 {"enter", Key::Return},
                 {"7", Key::Alpha7},
                 {"f12", Key::F12},
                 {"q", Key::Q}};
    for (const auto& n : names)
        EXPECT_EQ(ParseKey(n.name), n.key) << n.name;
    EXPECT_EQ(ParseKey("Hyper"), std::nullopt);
    EXPECT_EQ(KeyName(Key::LeftArrow), "LeftArrow");
}

TEST_F(PointerTest, BadCommandsAreErrorsAndPushNothing) {
    // Covers too few and too many arguments, text that is not a number, and points just outside
    // the screen, such as y 1921 and x 1081. "nan" has its own entry because common number parsers
    // accept it, and it would slip through plain range comparisons.
    for (const char* line : {"tap", "tap 10", "tap 10 20 30", "tap ten 20", "press -1 20", "move 10 1921",
                             "release 1081 0", "tap nan 5", "key", "key Hyper", "key A B"}) {
        const CommandResult r = CommandRegistry::Execute(line);
        EXPECT_FALSE(r.ok) << line;
        // A bad command fails at once, with no later answer to wait for.
        EXPECT_FALSE(r.pending()) << line;
    }
    EXPECT_EQ(
        CommandRegistry::Execute("tap 10 20 30").error,
        "usage: tap X Y  (press, then release on the next frame; X Y in 1080x1920 reference pixels, origin "
        "top-left)");
    // A well-formed point off the screen gets its own message, not the usage text.
    EXPECT_EQ(CommandRegistry::Execute("press -1 20").error,
              "the point (-1, 20) is off the 1080x1920 screen");
    EXPECT_EQ(InputSystem::QueuedEvents(), 0u);
}
