#pragma once

#include "platform/input/Key.h"
#include "platform/kernel/Vector2.h"
#include "platform/kernel/Vector3.h"

namespace platform {

/// A finger's phase in the current frame. A touch lives from Began to Ended; each frame has one phase.
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// One finger on the screen, as seen in the current frame. Positions are screen pixels, origin bottom-left.
struct Touch {
    int fingerId = 0;
    Vector2 position;
    /// Movement since the previous frame.
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

/// The pointer and keys as the game reads them, updated once at the start of every frame (before any
/// Update). The mouse is also the first touch: pressing button 0 begins touch 0, holding it keeps the touch
/// (Moved or Stationary), releasing ends it (Ended for one frame, then no touch). Each button, key and
/// touch changes at most once per frame, so a press and a release never fall into the same frame.
class Input {
public:
    /// Button 0 (primary), 1 (secondary) or 2 (middle) went down this frame. Other numbers log and give
    /// false.
    static bool GetMouseButtonDown(int button);
    /// The button is held this frame (including the frame it went down).
    static bool GetMouseButton(int button);
    /// The button was released this frame.
    static bool GetMouseButtonUp(int button);
    /// The pointer in screen pixels, origin bottom-left; z is 0.
    static Vector3 mousePosition();

    /// Fingers on the screen this frame (0 or 1: the mouse's touch).
    static int touchCount();
    /// Touch `index` (0 = the first finger); a default Touch with a logged error when there is none.
    static Touch GetTouch(int index);

    static bool GetKeyDown(Key key);
    static bool GetKey(Key key);
    static bool GetKeyUp(Key key);
    /// Any key or mouse button went down this frame.
    static bool anyKeyDown();
};

}  // namespace platform
