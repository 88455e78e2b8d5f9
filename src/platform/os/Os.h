#pragma once

#include <functional>

namespace platform {

/// The operating system around the game: sending the app to the background (the phone's back key) and
/// hearing when it goes there or comes back. The window installs the real background action; headless
/// there is none and the game simply keeps running.
class Os {
public:
    /// Sends the app to the background (the window minimises). Returns false when there is nothing to send
    /// (headless); the game keeps running in either case, as the back key never closes it.
    static bool MoveToBackground();
    /// True while the app is in the background (its window minimised): the loop pauses and sound is muted.
    static bool IsInBackground();
    /// Requests to go to the background so far (the window's and the headless ones).
    static int backgroundRequests();

    /// The window's minimise action; an empty function removes it.
    static void SetBackgroundAction(std::function<void()> action);
    /// The window reports a change; listeners hear only real changes.
    static void SetInBackground(bool in_background);
    /// Calls `listener(in_background)` on every change until removed; returns an id for RemoveListener.
    static int AddBackgroundListener(std::function<void(bool)> listener);
    static void RemoveBackgroundListener(int id);

    /// "Linux" (the platform name analytics and logs report).
    static const char* PlatformName();

    /// Forgets the action, listeners, counters and the background state (tests).
    static void Reset();
};

}  // namespace platform
