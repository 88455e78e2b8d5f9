#include "platform/kernel/Object.h"

#include "platform/kernel/Engine.h"
#include "platform/kernel/Log.h"

#include <vector>

namespace platform {
namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

struct Registry {
    std::vector<Slot> slots{Slot{}};  // slot 0 is never issued, so a default Handle never resolves
    std::vector<uint32_t> free;
    uint64_t nextInstanceId = 1;

    Handle Add(Object* o) {
        uint32_t index;
        if (!free.empty()) {
            index = free.back();
            free.pop_back();
        } else {
            index = static_cast<uint32_t>(slots.size());
            slots.push_back({});
        }
        slots[index].object = o;
        return {index, slots[index].generation};
    }
    void Remove(Handle h) {
        if (h.index == 0 || h.index >= slots.size()) return;
        Slot& s = slots[h.index];
        if (s.generation != h.generation) return;
        s.object = nullptr;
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

Object& Object::operator=(const Object& other) {
    mName = other.mName;
    return *this;
}

Object::~Object() {
    Unregister();
}

void Object::Unregister() {
    if (mHandle.index == 0) return;
    TheRegistry().Remove(mHandle);
    mHandle = {};
}

Object* Object::Resolve(Handle handle) {
    Registry& r = TheRegistry();
    if (handle.index == 0 || handle.index >= r.slots.size()) return nullptr;
    const Slot& s = r.slots[handle.index];
    return s.generation == handle.generation ? s.object : nullptr;
}

size_t Object::LiveCount() {
    const Registry& r = TheRegistry();
    return r.slots.size() - 1 - r.free.size();
}

}  // namespace platform
