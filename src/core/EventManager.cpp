/*
 * Delivers named text events to registered handlers, synchronously and on the caller's stack.
 * Registration and dispatch both walk one flat list and match names exactly. The methods here
 * append items but don't remove them, so positions in the list hold even when handlers register or
 * unregister during a dispatch.
 */
#include "core/EventManager.h"

#include <algorithm>

namespace Vantor {

EventManager* EventManager::mInstance = nullptr;

void EventManager::Awake() {
    mInstance = this;
}

void EventManager::OnDestroy() {
    if (mInstance == this) mInstance = nullptr;
}

void EventManager::RegistEventItem(const std::string& event_name, const EventHandle& event_handle) {
    if (event_name.empty()) return;
    bool found = false;
    for (EventItem& item : mEventList)
        if (item.mName == event_name) {
            item.mEventCallBack.push_back(event_handle);
            found = true;
        }
    if (!found) mEventList.push_back({event_name, {event_handle}});
}

void EventManager::UnRegistEventItem(const std::string& event_name, const EventHandle& event_handle) {
    if (event_name.empty()) return;
    for (EventItem& item : mEventList) {
        if (item.mName != event_name) continue;
        // A multicast removal takes the last registration of that handler out.
        auto& calls = item.mEventCallBack;
        auto it = std::find(calls.rbegin(), calls.rend(), event_handle);
        // A reverse iterator's base() lies one element after it, so stepping on first makes base()
        // the match itself: for calls {a, b, a} and handler a, index 2 is erased.
        if (it != calls.rend()) calls.erase(std::next(it).base());
    }
}

void EventManager::EventHappen(const std::string& event_name, const std::string& event_value) {
    if (event_name.empty()) return;
    for (size_t i = 0; i < mEventList.size(); ++i) {
        if (mEventList[i].mName != event_name) continue;
        // Because the loop runs over the copy, a handler unregistered during it is still called
        // this time, and one added to this item waits for the next event.
        const std::vector<EventHandle> calls = mEventList[i].mEventCallBack;  // handlers may change the bus
        for (const EventHandle& call : calls)
            if (call && *call) (*call)(event_value);
    }
}

}  // namespace Vantor
