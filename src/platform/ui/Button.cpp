/*
 * Runs click listeners and works out how a button looks. The look is not stored: state() derives
 * it on each call from the interactable checks, the event system's hovered and pressed buttons and
 * the mouse, and currentTint() maps it to a colour. Invoke() prunes listeners whose owner is gone,
 * then runs a copy of the list.
 */
#include "platform/ui/Button.h"

#include "platform/input/Input.h"
#include "platform/kernel/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UIEventSystem.h"

#include <algorithm>

namespace platform {

int ButtonClickedEvent::AddListener(Action action, const Component* owner) {
    Listener l;
    l.id = mNextId++;
    l.action = std::move(action);
    // An empty owner ref can mean no owner or a destroyed one; this flag tells them apart, so
    // ownerless actions stay until removed.
    l.owned = owner != nullptr;
    l.owner = Ref<Component>(const_cast<Component*>(owner));
    mListeners.push_back(std::move(l));
    return mListeners.back().id;
}

bool ButtonClickedEvent::RemoveListener(int id) {
    return std::erase_if(mListeners, [id](const Listener& l) { return l.id == id; }) > 0;
}

void ButtonClickedEvent::RemoveAllListeners() {
    mListeners.clear();
}

void ButtonClickedEvent::Invoke() {
    std::erase_if(mListeners, [](const Listener& l) { return !l.live(); });
    // A listener may add, remove or destroy: run a snapshot.
    const std::vector<Listener> snapshot = mListeners;
    // Liveness is checked again before each call, because an earlier action may have destroyed a
    // later listener's owner.
    for (const Listener& l : snapshot)
        if (l.live() && l.action) l.action();
}

size_t ButtonClickedEvent::listenerCount() const {
    return static_cast<size_t>(
        std::count_if(mListeners.begin(), mListeners.end(), [](const Listener& l) { return l.live(); }));
}

// Settings are copied by name: a field added to the class but not to this list takes its default
// in copies.
Button::Button(const Button& other)
    : ComponentT<Button>(other), mInteractable(other.mInteractable), mColors(other.mColors) {}

bool Button::IsInteractable() const {
    return mInteractable && isActiveAndEnabled() && CanvasGroup::GroupsAllowInteraction(gameObject());
}

SelectionState Button::state() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    const UIEventSystem& events = UIEventSystem::Instance();
    const bool over = events.hoveredButton() == this;
    // A press dragged off the button shows Normal, and Pressed again once the pointer returns.
    if (events.pressedButton() == this) return over ? SelectionState::Pressed : SelectionState::Normal;
    // Hovering with the mouse button held does not highlight, so a drag across several buttons
    // leaves them Normal.
    if (over && !events.pressedButton() && !Input::GetMouseButton(0)) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

Color Button::currentTint() const {
    switch (state()) {
        case SelectionState::Normal:
            return mColors.normal;
        case SelectionState::Highlighted:
            return mColors.highlighted;
        case SelectionState::Pressed:
            return mColors.pressed;
        case SelectionState::Disabled:
            return mColors.disabled;
    }
    // Reached only by a value outside the four enumerators.
    return mColors.normal;
}

Graphic* Button::targetGraphic() const {
    return GetComponent<Graphic>();
}

const char* SelectionStateName(SelectionState state) {
    switch (state) {
        case SelectionState::Normal:
            return "Normal";
        case SelectionState::Highlighted:
            return "Highlighted";
        case SelectionState::Pressed:
            return "Pressed";
        case SelectionState::Disabled:
            return "Disabled";
    }
    return "Normal";
}

}  // namespace platform
