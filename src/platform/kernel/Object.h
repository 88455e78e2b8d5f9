#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

class GameObject;
class Object;

/// A slot in the object registry: index plus the generation it was issued with.
struct Handle {
    uint32_t index = 0;
    uint32_t generation = 0;
    constexpr bool operator==(const Handle&) const = default;
};

namespace detail {
/// One registry slot: the object holding it and the generation its handle must carry.
struct ObjectSlot {
    Object* object = nullptr;
    uint32_t generation = 1;
};
/// The registry's slot table as it stands (engine-internal): Ref lookups read it inline.
struct ObjectSlotTable {
    const ObjectSlot* slots = nullptr;
    size_t size = 0;
};
extern ObjectSlotTable gObjectSlots;
}  // namespace detail

/// Base of every engine object (game objects and components). Each live object owns one registry
/// slot; `Ref<T>` resolves through that slot and tests false once the object is destroyed.
class Object {
public:
    Object();
    Object(const Object& other);
    Object& operator=(const Object& other);
    virtual ~Object();

    const std::string& name() const { return mName; }
    void SetName(std::string name) { mName = std::move(name); }
    Handle handle() const { return mHandle; }
    /// Unique per process, never reused.
    uint64_t GetInstanceID() const { return mInstanceId; }
    /// False from the moment the object is destroyed (immediately for DestroyImmediate,
    /// at the end of the frame for Destroy).
    bool IsAlive() const { return !mDestroyed; }

    /// Destroys a game object (with its children) or a component at the end of the frame.
    static void Destroy(Object* object);
    /// Destroys at once: callbacks run now and every Ref to it tests false on return.
    static void DestroyImmediate(Object* object);

    /// Looks up a live object by handle; nullptr when the slot was freed or reused.
    static Object* Resolve(Handle handle) {
        const detail::ObjectSlotTable& table = detail::gObjectSlots;
        if (handle.index == 0 || handle.index >= table.size) return nullptr;
        const detail::ObjectSlot& s = table.slots[handle.index];
        return s.generation == handle.generation ? s.object : nullptr;
    }
    /// Number of objects (game objects and components, templates included) that hold a registry slot now.
    static size_t LiveCount();

protected:
    /// Runs the object's own teardown (callbacks, children); called once.
    virtual void DestroyNow() = 0;
    /// Invalidates the registry slot so that Refs test false.
    void Unregister();
    bool mDestroyed = false;
    bool mDestroyPending = false;

private:
    friend class Engine;
    std::string mName;
    Handle mHandle;
    uint64_t mInstanceId = 0;
};

}  // namespace platform
