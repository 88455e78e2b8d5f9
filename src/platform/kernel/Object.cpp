/*
 * Gives each object a registry slot and a process-unique id, so a handle can be tested for a live
 * object. Constructors claim a slot, Unregister releases it, and the table's address is published
 * in gObjectSlots for the inline lookup in Object::Resolve.
 */
#include "platform/kernel/Object.h"

#include "platform/kernel/Engine.h"
#include "platform/kernel/Log.h"

#include <vector>

namespace platform {

detail::ObjectSlotTable detail::gObjectSlots;

namespace {

using Slot = detail::ObjectSlot;

struct Registry {
    std::vector<Slot> slots{Slot{}};  // slot 0 is never issued, so a default Handle never resolves
    std::vector<uint32_t> free;
    uint64_t nextInstanceId = 1;

    Registry() { Publish(); }
    void Publish() { detail::gObjectSlots = {slots.data(), slots.size()}; }

    Handle Add(Object* o) {
        uint32_t index;
        if (!free.empty()) {
            index = free.back();
            free.pop_back();
        } else {
            index = static_cast<uint32_t>(slots.size());
            slots.push_back({});
            // Growth may move the vector's storage, so the published pointer and size must be
            // refreshed. Reusing a slot edits it in place and needs no refresh.
            Publish();
        }
        slots[index].object = o;
        return {index, slots[index].generation};
    }
    void Remove(Handle h) {
        if (h.index == 0 || h.index >= slots.size()) return;
        Slot& s = slots[h.index];
        if (s.generation != h.generation) return;
        s.object = nullptr;
        // Makes old handles stale: once {3, 1} is removed, slot 3 is next issued as {3, 2}.
        ++s.generation;
        free.push_back(h.index);
    }
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

Object::Object() : mHandle(TheRegistry().Add(this)), mInstanceId(TheRegistry().nextInstanceId++) {}

Object::Object(const Object& other)
    : mName(other.mName), mHandle(TheRegistry().Add(this)), mInstanceId(TheRegistry().nextInstanceId++) {}

// Copies only the name; the handle and id stay, since they identify this object.
Object& Object::operator=(const Object& other) {
    mName = other.mName;
    return *this;
}

Object::~Object() {
    Unregister();
}

void Object::Unregister() {
    // The cleared handle makes a repeated call, such as the destructor's after an earlier
    // Unregister, do nothing.
    if (mHandle.index == 0) return;
    TheRegistry().Remove(mHandle);
    mHandle = {};
}

size_t Object::LiveCount() {
    const Registry& r = TheRegistry();
    return r.slots.size() - 1 - r.free.size();
}

}  // namespace platform
