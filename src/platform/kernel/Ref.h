#pragma once

#include "platform/kernel/Object.h"

#include <cassert>
#include <functional>
#include <type_traits>

namespace platform {

/// A weak, generation-checked handle to an engine object. It never keeps the object alive and tests
/// false once the object is destroyed, so a destroyed team or unit is absent everywhere at once.
/// Never hold a raw pointer to another object across frames: hold a Ref.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) {
        if (object) mHandle = static_cast<const Object*>(object)->handle();
    }
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : mHandle(other.handle()) {}

    /// The object, or nullptr when it was destroyed (or never set).
    T* get() const {
        Object* o = Object::Resolve(mHandle);
        return o ? static_cast<T*>(o) : nullptr;
    }
    T* operator->() const {
        T* p = get();
        assert(p && "dereferenced a dead Ref");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }

    /// Narrows to a derived type; an empty Ref when the object is not a U.
    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(get()));
    }

    Handle handle() const { return mHandle; }
    void Reset() { mHandle = {}; }

    bool operator==(const Ref& o) const { return mHandle == o.mHandle; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* p) const { return get() == p; }

private:
    Handle mHandle;
};

}  // namespace platform

template <class T>
struct std::hash<platform::Ref<T>> {
    size_t operator()(const platform::Ref<T>& r) const noexcept {
        return std::hash<uint64_t>()((uint64_t(r.handle().generation) << 32) | r.handle().index);
    }
};
