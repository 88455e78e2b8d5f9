#pragma once

#include "platform/input/Input.h"
#include "platform/input/Key.h"
#include "platform/kernel/FrameSystem.h"
#include "platform/kernel/Vector2.h"

#include <array>
#include <cstdint>
#include <deque>

namespace platform {

/// What a pointer event does.
enum class PointerAction { Press, Move, Release };

/// Collects pointer and key events from the window (or the console) and turns them into the per-frame
/// state that Input reports. Events are applied at the start of a frame (PreUpdate, before every other
/// system); one that would change a button or key a second time in the same frame waits for the next frame,
/// with everything after it, so the order of events is kept and no transition is ever lost.
class InputSystem : public FrameSystem {
public:
    static constexpr int kMouseButtons = 3;

    /// The one input system; it joins the frame loop the first time it is used.
    static InputSystem& Instance();
    /// Makes sure the input system runs in the frame loop (safe to call again).
    static void Install();

    /// Queues a pointer event at screen pixels (origin bottom-left, as Input::mousePosition). Button 0 is
    /// also touch 0; `button` is ignored for moves. Returns the event's sequence number (0 when refused: a
    /// bad button number is logged).
    static uint64_t PushPointer(PointerAction action, float x, float y, int button = 0);
    /// Queues a key going down or up; returns its sequence number (0 for Key::None, logged).
    static uint64_t PushKey(Key key, bool down);
    /// True once the event numbered `sequence` has been applied to a frame (its Update has seen it when the
    /// next frame starts).
    static bool Applied(uint64_t sequence);
    /// Events waiting for a later frame.
    static size_t QueuedEvents();
    /// Forgets queued events and every held button, key and touch (focus lost, engine reset).
    static void Clear();

    void PreUpdate() override;
    void OnEngineReset() override { Clear(); }
    int Order() const override { return -1000; }

private:
    friend class Input;

    struct Event {
        uint64_t sequence = 0;
        bool isKey = false;
        PointerAction action = PointerAction::Move;
        int button = 0;
        Vector2 position;
        Key key = Key::None;
        bool down = false;
    };

    struct KeyState {
        bool held = false;
        bool down = false;
        bool up = false;
    };

    InputSystem() = default;
    uint64_t Push(Event event);
    /// Applies one event; false when it must wait for the next frame.
    bool Apply(const Event& e);
    bool ApplyPointer(const Event& e);
    bool ApplyKey(const Event& e);

    std::deque<Event> mQueue;
    uint64_t mNextSequence = 1;
    uint64_t mAppliedThrough = 0;

    std::array<KeyState, kMouseButtons> mButtons{};
    std::array<bool, kMouseButtons> mButtonChanged{};
    std::array<KeyState, static_cast<size_t>(Key::Count)> mKeys{};
    std::array<bool, static_cast<size_t>(Key::Count)> mKeyChanged{};
    Vector2 mPointer;
    bool mTouchActive = false;
    Touch mTouch;
    Vector2 mTouchFrameStart;
};

}  // namespace platform
