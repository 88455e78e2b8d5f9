#pragma once

#include "platform/kernel/Color.h"
#include "platform/kernel/Component.h"
#include "platform/kernel/Ref.h"

#include <functional>
#include <vector>

namespace platform {

class Graphic;

/// How a button looks this frame.
enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

/// Tints of a button's own graphic per state.
struct ButtonColors {
    Color normal = Color::white();
    Color highlighted{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressed{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabled{0.6f, 0.6f, 0.6f, 0.8f};
};

/// The actions a button runs when clicked, in the order they were added.
class ButtonClickedEvent {
public:
    using Action = std::function<void()>;

    /// Adds an action; with an `owner`, the action is dropped once that component is destroyed (so it never
    /// runs on a dead panel). Returns an id for RemoveListener.
    int AddListener(Action action, const Component* owner = nullptr);
    /// False when no listener has that id.
    bool RemoveListener(int id);
    void RemoveAllListeners();
    /// Runs every action. Actions added or removed while it runs take effect from the next click.
    void Invoke();
    /// Listeners whose owner (if any) is still alive.
    size_t listenerCount() const;

private:
    struct Listener {
        int id = 0;
        Action action;
        bool owned = false;
        Ref<Component> owner;
        bool live() const { return !owned || static_cast<bool>(owner); }
    };
    std::vector<Listener> mListeners;
    int mNextId = 1;
};

/// A pressable widget. It clicks when the pointer is released over the same button it was pressed on,
/// while it is interactable. The pointer reaches it through a raycast-target graphic on its object or
/// below it (its label, its image). Not interactable when switched off, inactive, or under a canvas group
/// that forbids interaction; a non-interactable button still blocks what lies under it.
class Button : public ComponentT<Button> {
public:
    Button() = default;
    /// Copies the settings; listeners are registrations and are not copied.
    Button(const Button& other);

    ButtonClickedEvent& onClick() { return mOnClick; }
    bool interactable() const { return mInteractable; }
    void SetInteractable(bool interactable) { mInteractable = interactable; }
    /// Interactable, active and enabled, and allowed by every canvas group above.
    bool IsInteractable() const;

    /// Normal, Highlighted (pointer over it), Pressed (pressed on it and still over it) or Disabled.
    SelectionState state() const;
    /// The tint the renderer multiplies the button's own graphic by in the current state.
    Color currentTint() const;
    /// The graphic on the button's own object (tinted by state); nullptr when it has none.
    Graphic* targetGraphic() const;

    const ButtonColors& colors() const { return mColors; }
    void SetColors(const ButtonColors& colors) { mColors = colors; }

private:
    bool mInteractable = true;
    ButtonColors mColors;
    ButtonClickedEvent mOnClick;
};

/// The name of a state ("Normal", "Highlighted", "Pressed", "Disabled").
const char* SelectionStateName(SelectionState state);

}  // namespace platform
