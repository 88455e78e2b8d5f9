#pragma once

#include "platform/kernel/Color.h"
#include "platform/kernel/Vector2.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>

namespace platform {

/// Reads the fields of one component entry of a template file for the engine's component factories. A
/// missing field reads as nullopt; a field of the wrong kind too, and it records the problem in the
/// caller's `error` (only the first one; once there is one, every later read is nullopt).
class TemplateFields {
public:
    /// `fields` and `error` must outlive the reader.
    TemplateFields(const nlohmann::json& fields, std::string& error) : mFields(fields), mError(error) {}

    /// False, with the problem recorded, when the entry has a field other than `known` and "type".
    bool Only(std::initializer_list<const char*> known);

    std::optional<float> Number(const char* key);
    std::optional<int> Integer(const char* key);
    std::optional<bool> Bool(const char* key);
    std::optional<std::string> String(const char* key);
    /// [r, g, b], [r, g, b, a] (0..1) or "#RRGGBB[AA]".
    std::optional<Color> ColorField(const char* key);
    /// [x, y].
    std::optional<Vector2> Vec2(const char* key);
    /// A list of exactly N numbers.
    template <size_t N>
    std::optional<std::array<float, N>> Numbers(const char* key) {
        std::array<float, N> out{};
        if (!ReadNumbers(key, out.data(), N)) return std::nullopt;
        return out;
    }
    /// One of the names in `names`, as its value.
    template <class E, size_t N>
    std::optional<E> Enum(const char* key, const std::pair<const char*, E> (&names)[N]) {
        const std::optional<std::string> s = String(key);
        if (!s) return std::nullopt;
        std::string allowed;
        for (const auto& [name, value] : names) {
            if (*s == name) return value;
            allowed += (allowed.empty() ? "" : ", ") + std::string(name);
        }
        Fail(std::string("\"") + key + "\" must be one of " + allowed);
        return std::nullopt;
    }

    /// Records `what` unless a problem is recorded already; always false.
    bool Fail(const std::string& what);
    /// No problem recorded.
    bool ok() const { return mError.empty(); }

private:
    const nlohmann::json* Find(const char* key) const;
    /// The value at `key` as a T when `is` accepts it, else nullopt with "must be `kind`" recorded.
    template <class T, class Is>
    std::optional<T> Typed(const char* key, Is is, const char* kind);
    bool ReadNumbers(const char* key, float* out, size_t n);

    const nlohmann::json& mFields;
    std::string& mError;
};

}  // namespace platform
