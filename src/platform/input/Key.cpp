/*
 * Translates between key values and their text names through one table indexed by the enum value.
 * KeyName reads the table directly; ParseKey tries the aliases first, then a single digit, then
 * searches the same table, so a name from KeyName parses back to its key, except "None".
 */
#include "platform/input/Key.h"

#include <cctype>

namespace platform {
namespace {

// Must follow the order of the Key enum, since the position in the table is the key's value.
constexpr const char* kNames[] = {
    "None",       "Escape", "Return", "Space",  "Backspace", "Tab",    "UpArrow", "DownArrow", "LeftArrow",
    "RightArrow", "Alpha0", "Alpha1", "Alpha2", "Alpha3",    "Alpha4", "Alpha5",  "Alpha6",    "Alpha7",
    "Alpha8",     "Alpha9", "A",      "B",      "C",         "D",      "E",       "F",         "G",
    "H",          "I",      "J",      "K",      "L",         "M",      "N",       "O",         "P",
    "Q",          "R",      "S",      "T",      "U",         "V",      "W",       "X",         "Y",
    "Z",          "F1",     "F2",     "F3",     "F4",        "F5",     "F6",      "F7",        "F8",
    "F9",         "F10",    "F11",    "F12"};
// Catches a missing or extra name at compile time, but not two names swapped.
static_assert(sizeof(kNames) / sizeof(kNames[0]) == static_cast<size_t>(Key::Count));

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

std::string KeyName(Key key) {
    const auto i = static_cast<size_t>(key);
    // Key::Count or a value outside the enum gives "None" instead of reading past the table.
    return i < static_cast<size_t>(Key::Count) ? kNames[i] : "None";
}

std::optional<Key> ParseKey(std::string_view name) {
    struct Alias {
        const char* name;
        Key key;
    };
    static constexpr Alias kAliases[] = {
        {"Back", Key::Escape},    {"Esc", Key::Escape},     {"Enter", Key::Return},    {"Up", Key::UpArrow},
        {"Down", Key::DownArrow}, {"Left", Key::LeftArrow}, {"Right", Key::RightArrow}};
    for (const Alias& a : kAliases)
        if (SameIgnoringCase(name, a.name)) return a.key;
    // Digit keys are consecutive in the enum, so "7" becomes Alpha0 + 7 = Alpha7.
    if (name.size() == 1 && std::isdigit(static_cast<unsigned char>(name[0])))
        return static_cast<Key>(static_cast<int>(Key::Alpha0) + (name[0] - '0'));
    // Starts at 1 so that the text "None" is rejected rather than returned as a key.
    for (size_t i = 1; i < static_cast<size_t>(Key::Count); ++i)
        if (SameIgnoringCase(name, kNames[i])) return static_cast<Key>(i);
    return std::nullopt;
}

}  // namespace platform
