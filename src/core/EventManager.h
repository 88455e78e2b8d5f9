#pragma once

#include "platform/kernel/Component.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Vantor {

/// The named-event bus: items with a name and a multicast callback taking one text.
class EventManager : public platform::ComponentT<EventManager> {
public:
    /// A handler; registering the same handler object twice calls it twice, and unregistering removes it
    /// by identity (keep the shared pointer you registered).
    using EventHandle = std::shared_ptr<std::function<void(const std::string&)>>;

    struct EventItem {
        std::string mName;
        std::vector<EventHandle> mEventCallBack;
    };

    static EventManager* mInstance;
    std::vector<EventItem> mEventList;

    void Awake() override;
    void OnDestroy() override;

    /// Adds the handler to every item of that name, or to a new item; an empty name is ignored.
    void RegistEventItem(const std::string& event_name, const EventHandle& event_handle);
    /// Removes the handler from every item of that name; items stay.
    void UnRegistEventItem(const std::string& event_name, const EventHandle& event_handle);
    /// Calls every item of that name with `event_value`, in list order.
    void EventHappen(const std::string& event_name, const std::string& event_value);

    static EventHandle MakeHandle(std::function<void(const std::string&)> action) {
        return std::make_shared<std::function<void(const std::string&)>>(std::move(action));
    }
};

}  // namespace Vantor
