#pragma once

#include <map>
#include <memory>
#include <string>
#include <variant>

#include "platform/storage/FileSystem.h"

namespace platform {

/// The small preference store: integers and texts by key, kept as "prefs.json" in a folder and
/// written through atomically on every change, so it survives a restart. Keys share one space:
/// setting a text over an integer replaces it.
class Prefs {
public:
    static constexpr const char* kFileName = "prefs.json";

    /// Opens the store of `folder` and reads it now. A missing file is an empty store; an unreadable or
    /// corrupt one is logged and treated as empty (it is replaced by the next change).
    explicit Prefs(std::string folder, FileSystem& fs = FileSystem::Real());

    /// The value under `key`, or `default_value` when absent or not an integer.
    int GetInt(const std::string& key, int default_value = 0) const;
    /// The text under `key`, or `default_value` when absent or not a text.
    std::string GetString(const std::string& key, const std::string& default_value = "") const;
    bool HasKey(const std::string& key) const;

    /// Each setter writes the file at once; a failed write is logged and the value kept in memory.
    void SetInt(const std::string& key, int value);
    void SetString(const std::string& key, const std::string& value);
    void DeleteKey(const std::string& key);

    /// Full path of the backing file.
    const std::string& path() const { return mPath; }

    /// Opens the process-wide store over `folder`, replacing any earlier one; valid until the next Open.
    static Prefs& Open(const std::string& folder);
    /// The process-wide store; opened over Paths::PersistentDataPath() on first use when Open was not called.
    static Prefs& Shared();

private:
    using Value = std::variant<int, std::string>;

    void Load();
    void Store();
    void Put(const std::string& key, Value value);

    FileSystem& mFs;
    std::string mFolder;
    std::string mPath;
    std::map<std::string, Value> mValues;

    static std::unique_ptr<Prefs> sShared;
};

}  // namespace platform
