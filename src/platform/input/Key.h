#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// Keys the game and its tools read. Escape is the phone's back key.
enum class Key {
    None = 0,
    Escape,
    Return,
    Space,
    Backspace,
    Tab,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count
};

/// The key's name as the console spells it ("Escape", "A", "Alpha1", "F5").
std::string KeyName(Key key);
/// Parses a key name, ignoring case; also takes "Back" (Escape), "Enter" (Return), "Up"/"Down"/"Left"/"Right"
/// and single digits. nullopt for anything else.
std::optional<Key> ParseKey(std::string_view name);

}  // namespace platform
