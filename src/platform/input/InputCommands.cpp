/*
 * Turns console commands into queued input events and answers once those events have taken effect.
 * A handler checks its arguments, pushes one or more events and keeps the sequence number of the
 * last. It then returns a pending result whose poll compares that number with what InputSystem has
 * applied. Pointer positions arrive in top-left reference coordinates and are converted to screen
 * coordinates before they are queued.
 */
#include "platform/input/InputCommands.h"

#include "platform/console/CommandJson.h"
#include "platform/console/CommandRegistry.h"
#include "platform/input/InputSystem.h"
#include "platform/kernel/Time.h"
#include "platform/render/Letterbox.h"

#include <cmath>
#include <string>
#include <vector>

namespace platform {
namespace {

// The same point in two spaces: screen goes into the event queue, and both are echoed in the
// answer.
struct PointerArgs {
    Vector2 reference;
    Vector2 screen;
};

// Reads "X Y" in top-left reference coordinates; false with `error` set when they are not two numbers
// on the reference screen.
bool ReadPoint(const CommandArgs& args, const std::string& usage, PointerArgs& out, std::string& error) {
    const auto x = args.Number(0);
    const auto y = args.Number(1);
    // Number gives nullopt for a missing word, so it can be called before the count is checked.
    // The finite test is needed because NaN makes every comparison of the range check below false
    // and would pass it.
    if (args.size() != 2 || !x || !y || !std::isfinite(*x) || !std::isfinite(*y)) {
        error = "usage: " + usage;
        return false;
    }
    const Vector2 ref = Letterbox::kReferenceResolution;
    // The edges belong to the screen, so 0 and the full width or height are accepted.
    if (*x < 0 || *y < 0 || *x > ref.x || *y > ref.y) {
        error = "the point (" + args[0] + ", " + args[1] + ") is off the 1080x1920 screen";
        return false;
    }
    out.reference = {static_cast<float>(*x), static_cast<float>(*y)};
    out.screen = Letterbox::OfScreen().TopLeftToScreen(out.reference);
    return true;
}

// Answers once the last of `sequence` has been applied to a frame that has run.
CommandResult AnswerWhenApplied(uint64_t sequence, nlohmann::ordered_json members) {
    // The poll runs after the handler has returned, so it captures its data by value. Events are
    // applied in queue order, which makes the last sequence number enough for the whole command.
    // InputSystem::Clear also ends the wait.
    return CommandResult::Pending([sequence, members]() -> std::optional<CommandResult> {
        if (!InputSystem::Applied(sequence)) return std::nullopt;
        nlohmann::ordered_json answer = members;
        // Read when the poll succeeds, so it is the frame of the answer and not the one in which
        // the command arrived.
        answer["frame"] = Time::frameCount();
        return OkJson(answer);
    });
}

nlohmann::ordered_json PointMembers(const PointerArgs& p) {
    return {{"x", p.reference.x}, {"y", p.reference.y}, {"screen", {p.screen.x, p.screen.y}}};
}

void RegisterPointer(const std::string& name, const std::string& what, std::vector<PointerAction> actions) {
    const std::string usage =
        name + " X Y  (" + what + "; X Y in 1080x1920 reference pixels, origin top-left)";
    // The handler outlives this function inside the registry, so it holds copies of usage and
    // actions.
    CommandRegistry::Register(name, usage, [usage, actions](const CommandArgs& args) {
        PointerArgs p;
        std::string error;
        if (!ReadPoint(args, usage, p, error)) return CommandResult::Error(error);
        uint64_t last = 0;
        // All actions are queued at once at the same point; InputSystem spreads them over frames
        // where needed. For a tap, last is the number of the release.
        for (PointerAction a : actions)
            last = InputSystem::PushPointer(a, p.screen.x, p.screen.y, 0);
        return AnswerWhenApplied(last, PointMembers(p));
    });
}

CommandResult KeyCommand(const CommandArgs& args) {
    const std::optional<Key> key = args.size() == 1 ? ParseKey(args[0]) : std::nullopt;
    if (!key)
        return CommandResult::Error(
            "usage: key NAME  (Escape/Back, Return, Space, A..Z, 0..9, F1..F12, ...)");
    // Both events go in together. The second change of the same key has to wait for the next
    // frame, so the game sees GetKeyDown in one frame and GetKeyUp in the next.
    InputSystem::PushKey(*key, true);
    const uint64_t last = InputSystem::PushKey(*key, false);
    return AnswerWhenApplied(last, {{"key", KeyName(*key)}});
}

}  // namespace

void RegisterInputCommands() {
    InputSystem::Install();
    RegisterPointer("press", "pointer down", {PointerAction::Press});
    RegisterPointer("move", "pointer moves, held or not", {PointerAction::Move});
    RegisterPointer("release", "pointer up", {PointerAction::Release});
    // The release waits for the frame after the press: a tap spans two frames.
    RegisterPointer("tap", "press, then release on the next frame",
                    {PointerAction::Press, PointerAction::Release});
    CommandRegistry::Register(
        "key", "key NAME  (press and release a key over two frames; Escape is the back key)", KeyCommand);
}

}  // namespace platform
