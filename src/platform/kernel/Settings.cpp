/*
 * Holds settings as strings in one static map shared by all callers. Load merges the defaults file
 * and then the override file, so a key in both ends with the override's value. Set changes only
 * the map in memory.
 */
#include "platform/kernel/Settings.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <sstream>

namespace platform {
namespace {

std::map<std::string, std::string>& Values() {
    static std::map<std::string, std::string> values;
    return values;
}

bool Merge(const std::string& path, std::string& error) {
    // An empty path counts as success, which makes either file optional.
    if (path.empty()) return true;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read settings file " + path;
        return false;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::string text = buffer.str();
    // Removes a UTF-8 byte order mark; searching from position 0 matches only at the very start.
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    // With exceptions turned off, bad JSON comes back as a discarded value, tested next.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "settings file " + path + " is not a JSON object";
        return false;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        // Numbers and booleans are stored as their JSON text, so 30 becomes "30" and true becomes
        // "true". Null, arrays and objects end the merge, while keys merged before them stay set.
        if (it.value().is_string())
            Values()[it.key()] = it.value().get<std::string>();
        else if (it.value().is_number() || it.value().is_boolean())
            Values()[it.key()] = it.value().dump();
        else {
            error = "settings file " + path + ": \"" + it.key() + "\" must be a string";
            return false;
        }
    }
    return true;
}

}  // namespace

bool Settings::Load(const std::string& defaults_path, const std::string& override_path, std::string& error) {
    // The override file is not read when the defaults fail.
    return Merge(defaults_path, error) && Merge(override_path, error);
}

std::string Settings::Get(const std::string& key, const std::string& fallback) {
    auto it = Values().find(key);
    return it == Values().end() ? fallback : it->second;
}

bool Settings::Has(const std::string& key) {
    return Values().count(key) > 0;
}
void Settings::Set(const std::string& key, const std::string& value) {
    Values()[key] = value;
}
void Settings::Clear() {
    Values().clear();
}

}  // namespace platform
