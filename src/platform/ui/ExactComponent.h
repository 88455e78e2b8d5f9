#pragma once

#include "platform/kernel/GameObject.h"

#include <type_traits>
#include <typeinfo>

namespace platform {

/// The first live component of exactly type T on `object`, nullptr when none. For final component types a
/// type-id comparison answers what GetComponent's dynamic_cast does, at a fraction of the cost; layout and
/// hit testing ask it for every widget every frame.
template <class T>
T* ExactComponent(const GameObject& object) {
    static_assert(std::is_final_v<T>, "only final types can be matched exactly");
    for (const auto& c : object.components())
        if (typeid(*c) == typeid(T) && c->IsAlive()) return static_cast<T*>(c.get());
    return nullptr;
}

}  // namespace platform
