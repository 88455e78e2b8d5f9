/*
 * Lays the UI out, then turns a press and a release of mouse button 0 on the same interactable
 * button into a click. The pressed button is remembered between frames, so a release elsewhere
 * clicks nothing. The single instance registers itself with the engine on first use.
 */
#include "platform/ui/UIEventSystem.h"

#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/kernel/Engine.h"
#include "platform/kernel/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/UI.h"

namespace platform {

UIEventSystem& UIEventSystem::Instance() {
    // The initializer runs once, so repeated Install calls do not register the system again.
    static UIEventSystem* system = [] {
        static UIEventSystem instance;
        InputSystem::Install();
        Engine::AddSystem(&instance);
        return &instance;
    }();
    return *system;
}

void UIEventSystem::Install() {
    Instance();
}

Button* UIEventSystem::pressedButton() const {
    return mPressed.get();
}

Button* UIEventSystem::hoveredButton() const {
    return mHovered.get();
}

void UIEventSystem::PreUpdate() {
    UI::UpdateLayout();
    const Vector3 p = Input::mousePosition();
    const bool down = Input::GetMouseButtonDown(0);
    const bool up = Input::GetMouseButtonUp(0);
    // What lies under a resting pointer only matters for hover tints: look again when something happens.
    if (!down && !up && p == mLastPointer) return;
    mLastPointer = p;
    Button* under = UI::ButtonAt({p.x, p.y});
    // Handled before the release, so a press and release within one frame still click.
    if (down) mPressed = under && under->IsInteractable() ? under : nullptr;
    if (up) {
        Button* pressed = mPressed.get();
        // Any release ends the press, whether it clicks or not.
        mPressed.Reset();
        if (pressed && pressed == under && pressed->IsInteractable()) {
            // Stored first, so the record already stands while the handlers run.
            mLastClick = {Ref<Button>(pressed), Time::frameCount()};
            pressed->onClick().Invoke();
        }
    }
    mHovered = under;
}

void UIEventSystem::OnEngineReset() {
    mPressed.Reset();
    mHovered.Reset();
    mLastClick = {};
    mLastPointer = {};
}

}  // namespace platform
