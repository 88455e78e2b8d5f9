#pragma once

#include "platform/kernel/GameObject.h"

#include <type_traits>
#include <typeinfo>

namespace platform {

/// Whether `type` is exactly T. The engine's modules link into one program as static libraries, so every
/// type has one type_info object: comparing addresses (or the name pointers) answers it. The standard
/// comparison would fall back to comparing the mangled names with strcmp on every mismatch.
template <class T>
bool IsExactly(const std::type_info& type) {
    const std::type_info& wanted = typeid(T);
    return &type == &wanted || type.name() == wanted.name();
}

/// The first live component of exactly type T on `object`, nullptr when none. For final component types a
/// type-id comparison answers what GetComponent's dynamic_cast does, at a fraction of the cost; layout and
/// hit testing ask it for every widget every frame.
template <class T>
T* ExactComponent(const GameObject& object) {
    static_assert(std::is_final_v<T>, "only final types can be matched exactly");
    for (const auto& c : object.components())
        if (IsExactly<T>(typeid(*c)) && c->IsAlive()) return static_cast<T*>(c.get());
    return nullptr;
}

}  // namespace platform
