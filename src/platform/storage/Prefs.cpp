/*
 * Keeps preferences in a map that is filled from the JSON file once, at construction, and answers
 * every read from memory. Changes go through Put or DeleteKey, which rewrite the whole file
 * through Store only when the map really changed. Read and write failures are logged, not
 * returned. Open and Shared manage the single process-wide instance.
 */
#include "platform/storage/Prefs.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <utility>

#include "platform/kernel/Log.h"
#include "platform/kernel/Paths.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/TextFile.h"

namespace platform {

std::unique_ptr<Prefs> Prefs::sShared;

namespace {

// Accepts only whole numbers that fit an int, so 3000000000 and 1.5 are refused and `out` stays
// untouched. Unsigned values are tested first: read as signed, 18446744073709551615 would turn
// into -1 and pass the range check.
bool AsInt(const nlohmann::json& value, int& out) {
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return false;
        out = static_cast<int>(number);
        return true;
    }
    if (!value.is_number_integer()) return false;
    const auto number = value.get<std::int64_t>();
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(number);
    return true;
}

}  // namespace

// mPath is built from mFolder because `folder` has already been moved from; this relies on mFolder
// being declared before mPath.
Prefs::Prefs(std::string folder, FileSystem& fs)
    : mFs(fs), mFolder(std::move(folder)), mPath(mFolder + "/" + kFileName) {
    Load();
}

void Prefs::Load() {
    mValues.clear();
    std::string text;
    IoStatus read = TextFile::Read(mPath, text, mFs);
    // Having no file yet is the normal first start, so it is not logged.
    if (read.code == IoCode::NotFound) return;
    if (!read) {
        Log::Error("Prefs: cannot read {}, starting empty: {}", mPath, read.message);
        return;
    }
    const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    // Also catches text that does not parse, since with exceptions off the parser returns a
    // discarded value, which is not an object.
    if (!parsed.is_object()) {
        Log::Error("Prefs: {} is corrupt, starting empty", mPath);
        return;
    }
    for (const auto& [key, value] : parsed.items()) {
        if (int number = 0; AsInt(value, number)) {
            mValues[key] = number;
        } else if (value.is_string()) {
            mValues[key] = value.get<std::string>();
        } else {
            Log::Warning("Prefs: {} holds an unusable value under '{}', ignored", mPath, key);
        }
    }
}

void Prefs::Store() {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [key, value] : mValues) {
        if (const int* number = std::get_if<int>(&value))
            out[key] = *number;
        else
            out[key] = std::get<std::string>(value);
    }
    // With the default handler, dump throws on a string that is not valid UTF-8; `replace` writes
    // a replacement character instead.
    const std::string text = out.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    // The temporary file is created in this same folder, so the folder must exist first.
    IoStatus status = mFs.CreateDirectories(mFolder);
    if (status) status = AtomicFile::Replace(mFs, mPath, text);
    if (!status) Log::Error("Prefs: cannot write {}: {}", mPath, status.message);
}

void Prefs::Put(const std::string& key, Value value) {
    auto found = mValues.find(key);
    // Setting an equal value costs no disk write. An integer and a text never compare equal, so a
    // change of type is stored.
    if (found != mValues.end() && found->second == value) return;
    mValues[key] = std::move(value);
    Store();
}

int Prefs::GetInt(const std::string& key, int default_value) const {
    auto found = mValues.find(key);
    if (found == mValues.end()) return default_value;
    // get_if gives null when the key holds a text, which leads to the default.
    const int* number = std::get_if<int>(&found->second);
    return number ? *number : default_value;
}

std::string Prefs::GetString(const std::string& key, const std::string& default_value) const {
    auto found = mValues.find(key);
    if (found == mValues.end()) return default_value;
    const std::string* text = std::get_if<std::string>(&found->second);
    return text ? *text : default_value;
}

bool Prefs::HasKey(const std::string& key) const {
    return mValues.count(key) != 0;
}

void Prefs::SetInt(const std::string& key, int value) {
    Put(key, value);
}

void Prefs::SetString(const std::string& key, const std::string& value) {
    Put(key, value);
}

void Prefs::DeleteKey(const std::string& key) {
    if (mValues.erase(key) != 0) Store();
}

Prefs& Prefs::Open(const std::string& folder) {
    // The new store has read its file before the old one is destroyed; references to the old one
    // then dangle.
    sShared = std::make_unique<Prefs>(folder);
    return *sShared;
}

Prefs& Prefs::Shared() {
    if (!sShared) sShared = std::make_unique<Prefs>(Paths::PersistentDataPath());
    return *sShared;
}

}  // namespace platform
