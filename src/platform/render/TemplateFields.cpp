/*
 * Reads typed values from a JSON object, noting the first problem in mError. The readers fetch
 * their value through Find, which yields nothing once an error is set, so a caller can read all
 * its fields in a row and check for an error afterwards. An empty result alone does not tell a
 * missing key from a bad value.
 */
#include "platform/render/TemplateFields.h"

#include <nlohmann/json.hpp>

namespace platform {

using nlohmann::json;

// The type is tested before get, so a wrong type becomes an error message and not an exception or
// a silent conversion.
template <class T, class Is>
std::optional<T> TemplateFields::Typed(const char* key, Is is, const char* kind) {
    const json* v = Find(key);
    if (!v) return std::nullopt;
    if (!is(*v)) {
        Fail(std::string("\"") + key + "\" must be " + kind);
        return std::nullopt;
    }
    return v->get<T>();
}

// "type" is accepted without being listed. Stops at the first field not in the list.
bool TemplateFields::Only(std::initializer_list<const char*> known) {
    for (auto it = mFields.begin(); it != mFields.end(); ++it) {
        if (it.key() == "type") continue;
        bool found = false;
        for (const char* k : known)
            found = found || it.key() == k;
        if (!found) return Fail("unknown field \"" + it.key() + "\"");
    }
    return true;
}

std::optional<float> TemplateFields::Number(const char* key) {
    return Typed<float>(
        key, [](const json& v) { return v.is_number(); }, "a number");
}

// A number written as 2.0 is refused, since the library holds it as a float.
std::optional<int> TemplateFields::Integer(const char* key) {
    return Typed<int>(
        key, [](const json& v) { return v.is_number_integer(); }, "an integer");
}

std::optional<bool> TemplateFields::Bool(const char* key) {
    return Typed<bool>(
        key, [](const json& v) { return v.is_boolean(); }, "true or false");
}

std::optional<std::string> TemplateFields::String(const char* key) {
    return Typed<std::string>(
        key, [](const json& v) { return v.is_string(); }, "a string");
}

std::optional<Color> TemplateFields::ColorField(const char* key) {
    const json* v = Find(key);
    if (!v) return std::nullopt;
    if (v->is_string()) {
        const std::string s = v->get<std::string>();
        // Length and digits are checked first so that stoi cannot throw. "#FF8000" gives 1, 0.502,
        // 0 and alpha 1.
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#' &&
            s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
            auto byte = [&](size_t i) { return std::stoi(s.substr(i, 2), nullptr, 16) / 255.0f; };
            return Color{byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
        }
    } else if (v->is_array() && (v->size() == 3 || v->size() == 4)) {
        // Array components are taken as they are, neither clamped nor divided by 255.
        bool numbers = true;
        for (const json& e : *v)
            numbers = numbers && e.is_number();
        if (numbers)
            return Color{(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>(),
                         v->size() == 4 ? (*v)[3].get<float>() : 1.0f};
    }
    Fail(std::string("\"") + key + "\" must be [r, g, b], [r, g, b, a] or \"#RRGGBB[AA]\"");
    return std::nullopt;
}

std::optional<Vector2> TemplateFields::Vec2(const char* key) {
    const json* v = Find(key);
    if (!v) return std::nullopt;
    if (!v->is_array() || v->size() != 2 || !(*v)[0].is_number() || !(*v)[1].is_number()) {
        Fail(std::string("\"") + key + "\" must be [x, y]");
        return std::nullopt;
    }
    return Vector2{(*v)[0].get<float>(), (*v)[1].get<float>()};
}

// Needs room for n floats at out. Every element is checked before the first write, so out is
// untouched when this returns false.
bool TemplateFields::ReadNumbers(const char* key, float* out, size_t n) {
    const json* v = Find(key);
    if (!v) return false;
    bool ok = v->is_array() && v->size() == n;
    for (size_t i = 0; ok && i < n; ++i)
        ok = (*v)[i].is_number();
    if (!ok) {
        Fail(std::string("\"") + key + "\" must be a list of " + std::to_string(n) + " numbers");
        return false;
    }
    for (size_t i = 0; i < n; ++i)
        out[i] = (*v)[i].get<float>();
    return true;
}

// Keeps the first message only; returning false lets bool callers return the call itself.
bool TemplateFields::Fail(const std::string& what) {
    if (mError.empty()) mError = what;
    return false;
}

// The key is tested first because operator[] on a const json must not be given a missing key.
const json* TemplateFields::Find(const char* key) const {
    if (!mError.empty() || !mFields.contains(key)) return nullptr;
    return &mFields[key];
}

}  // namespace platform
