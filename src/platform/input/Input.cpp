/*
 * Answers the game's input queries from the state held by InputSystem. Nothing is changed here
 * apart from creating that system on first use: its PreUpdate sets the flags, so repeated queries
 * between two updates give the same answer. Button and key numbers are checked before they become
 * array indexes.
 */
#include "platform/input/Input.h"

#include "platform/input/InputSystem.h"
#include "platform/kernel/Log.h"

namespace platform {
namespace {

// Callers test this first and rely on && to skip the array access, since a negative number cast to
// size_t would index far outside the array.
bool ValidButton(int button) {
    if (button >= 0 && button < InputSystem::kMouseButtons) return true;
    Log::Error("Input: no mouse button {} (0 to {})", button, InputSystem::kMouseButtons - 1);
    return false;
}

// Unlike a bad button, a bad key gives false without a log entry. None and Count mark the ends of
// the range and are not keys.
bool ValidKey(Key key) {
    return key > Key::None && key < Key::Count;
}

}  // namespace

bool Input::GetMouseButtonDown(int button) {
    return ValidButton(button) && InputSystem::Instance().mButtons[static_cast<size_t>(button)].down;
}

bool Input::GetMouseButton(int button) {
    return ValidButton(button) && InputSystem::Instance().mButtons[static_cast<size_t>(button)].held;
}

bool Input::GetMouseButtonUp(int button) {
    return ValidButton(button) && InputSystem::Instance().mButtons[static_cast<size_t>(button)].up;
}

Vector3 Input::mousePosition() {
    const Vector2 p = InputSystem::Instance().mPointer;
    return {p.x, p.y, 0.0f};
}

int Input::touchCount() {
    return InputSystem::Instance().mTouchActive ? 1 : 0;
}

Touch Input::GetTouch(int index) {
    const InputSystem& s = InputSystem::Instance();
    // The mouse's touch is the only one, so just index 0 can succeed, and only while that touch is
    // active.
    if (index != 0 || !s.mTouchActive) {
        Log::Error("Input::GetTouch({}): there are {} touches", index, touchCount());
        return {};
    }
    return s.mTouch;
}

bool Input::GetKeyDown(Key key) {
    return ValidKey(key) && InputSystem::Instance().mKeys[static_cast<size_t>(key)].down;
}

bool Input::GetKey(Key key) {
    return ValidKey(key) && InputSystem::Instance().mKeys[static_cast<size_t>(key)].held;
}

bool Input::GetKeyUp(Key key) {
    return ValidKey(key) && InputSystem::Instance().mKeys[static_cast<size_t>(key)].up;
}

bool Input::anyKeyDown() {
    const InputSystem& s = InputSystem::Instance();
    for (const auto& b : s.mButtons)
        if (b.down) return true;
    for (const auto& k : s.mKeys)
        if (k.down) return true;
    return false;
}

}  // namespace platform
