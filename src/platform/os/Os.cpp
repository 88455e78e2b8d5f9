/*
 * Holds the app's background state in one record and connects the window with the game. Asking to
 * go to the background only counts the request and runs the installed action; the flag changes,
 * and listeners hear of it, when SetInBackground is called.
 */
#include "platform/os/Os.h"

#include "platform/kernel/Log.h"

#include <utility>
#include <vector>

namespace platform {
namespace {

struct Listener {
    int id;
    std::function<void(bool)> call;
};

struct State {
    std::function<void()> action;
    std::vector<Listener> listeners;
    int nextId = 1;
    int requests = 0;
    bool inBackground = false;
};

State& S() {
    static State state;
    return state;
}

}  // namespace

bool Os::MoveToBackground() {
    State& s = S();
    ++s.requests;
    if (!s.action) {
        Log::Debug("Os::MoveToBackground: no window; the game keeps running");
        return false;
    }
    // Copied: the action may replace itself.
    const std::function<void()> action = s.action;
    action();
    return true;
}

bool Os::IsInBackground() {
    return S().inBackground;
}

int Os::backgroundRequests() {
    return S().requests;
}

void Os::SetBackgroundAction(std::function<void()> action) {
    S().action = std::move(action);
}

void Os::SetInBackground(bool in_background) {
    State& s = S();
    if (s.inBackground == in_background) return;
    // Set before the calls, so a listener that asks IsInBackground gets the new state.
    s.inBackground = in_background;
    // A listener may add or remove listeners while we call them.
    const std::vector<Listener> listeners = s.listeners;
    // A listener removed before its turn is still called from the copy; one added now waits for
    // the next change.
    for (const Listener& l : listeners)
        l.call(in_background);
}

int Os::AddBackgroundListener(std::function<void(bool)> listener) {
    State& s = S();
    // Ids start at 1, so 0 means nothing was added, and removing it does nothing.
    if (!listener) return 0;
    s.listeners.push_back({s.nextId, std::move(listener)});
    return s.nextId++;
}

void Os::RemoveBackgroundListener(int id) {
    std::erase_if(S().listeners, [id](const Listener& l) { return l.id == id; });
}

const char* Os::PlatformName() {
    return "Linux";
}

void Os::Reset() {
    S() = State{};
}

}  // namespace platform
