/*
 * Queues pointer and key events and turns them into per-frame button, key and touch state. Push
 * numbers each event; PreUpdate clears the one-frame flags and then applies events in order until
 * one has to wait. An event waits when its button or key has already changed in this frame, and
 * everything behind it waits too, which preserves the order. For a queued press and release, the
 * first update sets down, the second sets up and ends the touch, and the third removes the touch.
 */
#include "platform/input/InputSystem.h"

#include "platform/kernel/Engine.h"
#include "platform/kernel/Log.h"

namespace platform {

// The lambda runs once, on the first call, so the engine gets the system a single time. The
// instance is static because the engine is handed its address.
InputSystem& InputSystem::Instance() {
    static InputSystem* system = [] {
        static InputSystem instance;
        Engine::AddSystem(&instance);
        return &instance;
    }();
    return *system;
}

void InputSystem::Install() {
    Instance();
}

uint64_t InputSystem::Push(Event event) {
    event.sequence = mNextSequence++;
    mQueue.push_back(event);
    return event.sequence;
}

uint64_t InputSystem::PushPointer(PointerAction action, float x, float y, int button) {
    // A move belongs to no button, so its button argument is not checked. A refused event returns
    // 0, for which Applied is true at once, so a caller does not wait for it.
    if (action != PointerAction::Move && (button < 0 || button >= kMouseButtons)) {
        Log::Error("InputSystem::PushPointer: no mouse button {} (0 to {})", button, kMouseButtons - 1);
        return 0;
    }
    Event e;
    e.action = action;
    e.button = action == PointerAction::Move ? 0 : button;
    e.position = {x, y};
    return Instance().Push(e);
}

uint64_t InputSystem::PushKey(Key key, bool down) {
    if (key == Key::None || key == Key::Count) {
        Log::Error("InputSystem::PushKey: not a key");
        return 0;
    }
    Event e;
    e.isKey = true;
    e.key = key;
    e.down = down;
    return Instance().Push(e);
}

bool InputSystem::Applied(uint64_t sequence) {
    return Instance().mAppliedThrough >= sequence;
}

size_t InputSystem::QueuedEvents() {
    return Instance().mQueue.size();
}

// Numbering goes on from where it was, so old and new sequence numbers stay comparable. Held
// buttons and keys are dropped without an up flag, and the pointer keeps its position.
void InputSystem::Clear() {
    InputSystem& s = Instance();
    s.mQueue.clear();
    // Nothing still queued can be applied any more: callers waiting for an event stop waiting.
    s.mAppliedThrough = s.mNextSequence - 1;
    s.mButtons = {};
    s.mButtonChanged = {};
    s.mKeys = {};
    s.mKeyChanged = {};
    s.mTouchActive = false;
    s.mTouch = {};
}

void InputSystem::PreUpdate() {
    for (KeyState& b : mButtons)
        b.down = b.up = false;
    for (KeyState& k : mKeys)
        k.down = k.up = false;
    mButtonChanged = {};
    mKeyChanged = {};
    if (mTouchActive) {
        // An ended touch was visible for its one frame and goes now, before a queued press can
        // begin a new one.
        if (mTouch.phase == TouchPhase::Ended || mTouch.phase == TouchPhase::Canceled) {
            mTouchActive = false;
        } else {
            mTouch.phase = TouchPhase::Stationary;
            mTouch.deltaPosition = {};
            mTouchFrameStart = mTouch.position;
        }
    }
    while (!mQueue.empty()) {
        const Event e = mQueue.front();
        // A refused event stays at the front and is tried again in the next update, after the
        // change flags have been cleared.
        if (!Apply(e)) break;
        mQueue.pop_front();
        mAppliedThrough = e.sequence;
    }
}

bool InputSystem::Apply(const Event& e) {
    return e.isKey ? ApplyKey(e) : ApplyPointer(e);
}

bool InputSystem::ApplyPointer(const Event& e) {
    const auto b = static_cast<size_t>(e.button);
    switch (e.action) {
        case PointerAction::Press: {
            // Tested before anything is written, so a press that has to wait does not move the
            // pointer early.
            if (mButtonChanged[b]) return false;
            mPointer = e.position;
            if (mButtons[b].held) return true;  // a repeated press (a lost release) changes nothing
            mButtons[b].held = mButtons[b].down = true;
            mButtonChanged[b] = true;
            if (b == 0) {
                mTouchActive = true;
                mTouch = Touch{0, e.position, {}, TouchPhase::Began};
                mTouchFrameStart = e.position;
            }
            return true;
        }
        case PointerAction::Move:
            mPointer = e.position;
            // After the touch has ended the pointer still moves, but the touch keeps the position
            // of its release.
            if (mTouchActive && mTouch.phase != TouchPhase::Ended && !(mTouch.position == e.position)) {
                mTouch.position = e.position;
                // Measured from the start of the frame, so several moves add up: from 0 to 10 and
                // then to 25 gives 25, not 15. A touch that began in this frame keeps Began, so
                // the game does not miss its start.
                mTouch.deltaPosition = e.position - mTouchFrameStart;
                if (mTouch.phase != TouchPhase::Began) mTouch.phase = TouchPhase::Moved;
            }
            return true;
        case PointerAction::Release: {
            if (mButtonChanged[b]) return false;
            mPointer = e.position;
            // A release without a press is used up with no up flag; only the pointer moves.
            if (!mButtons[b].held) return true;
            mButtons[b].held = false;
            mButtons[b].up = true;
            mButtonChanged[b] = true;
            if (b == 0 && mTouchActive) {
                mTouch.position = e.position;
                mTouch.deltaPosition = e.position - mTouchFrameStart;
                mTouch.phase = TouchPhase::Ended;
            }
            return true;
        }
    }
    return true;
}

bool InputSystem::ApplyKey(const Event& e) {
    const auto k = static_cast<size_t>(e.key);
    if (mKeyChanged[k]) return false;
    KeyState& s = mKeys[k];
    // A repeated down or up is used up without marking the key as changed, so a real change behind
    // it can still be applied in the same frame.
    if (s.held == e.down) return true;
    s.held = e.down;
    (e.down ? s.down : s.up) = true;
    mKeyChanged[k] = true;
    return true;
}

}  // namespace platform
