#pragma once

#include "platform/kernel/FrameSystem.h"
#include "platform/kernel/Ref.h"
#include "platform/kernel/Vector3.h"

namespace platform {

class Button;

/// Turns the pointer into button presses and clicks. Runs at the start of every frame right after the
/// input system (PreUpdate), so clicks are handled before any Update of that frame, and game code in Update
/// sees the same pointer state the UI saw. A press goes to the button under the pointer; the release clicks
/// it when it happens over that same button and the button is still interactable.
class UIEventSystem : public FrameSystem {
public:
    struct Click {
        Ref<Button> button;
        int frame = -1;
    };

    /// The one UI event system; it joins the frame loop the first time it is used.
    static UIEventSystem& Instance();
    /// Makes sure the UI event system (and the input system) run in the frame loop.
    static void Install();

    /// The button the pointer went down on and has not been released from; nullptr when none.
    Button* pressedButton() const;
    /// The button under the pointer, looked up again whenever the pointer moves or presses; nullptr when
    /// none.
    Button* hoveredButton() const;
    /// The last click (its button tests false once destroyed).
    const Click& lastClick() const { return mLastClick; }

    void PreUpdate() override;
    void OnEngineReset() override;
    int Order() const override { return -900; }

private:
    UIEventSystem() = default;
    Ref<Button> mPressed;
    Ref<Button> mHovered;
    Click mLastClick;
    Vector3 mLastPointer;
};

}  // namespace platform
