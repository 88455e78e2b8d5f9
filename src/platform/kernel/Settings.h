#pragma once

#include <string>
#include <vector>

namespace platform {

/// Build settings (cipher key, service keys, hosts, links): `data/settings.json`, overridden key by key
/// by `--settings FILE`. Values are secrets or addresses: never log or show them.
class Settings {
public:
    /// Loads the defaults file and then the override file (either may be empty = skipped).
    /// Returns false (with `error` set) when a given file is unreadable or not a JSON object of strings.
    static bool Load(const std::string& defaults_path, const std::string& override_path, std::string& error);
    /// The value, or `fallback` when absent.
    static std::string Get(const std::string& key, const std::string& fallback = "");
    static bool Has(const std::string& key);
    static void Set(const std::string& key, const std::string& value);
    static void Clear();
};

}  // namespace platform
