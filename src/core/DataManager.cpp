/*
 * Keeps game data in memory as a tree of keyed items and stores branches of it as encrypted files
 * with a backup beside them. Dotted keys are walked one segment per level. At boot LoadOrRecover
 * tries the record, then its backup, and otherwise reports a new start. A save encodes the branch,
 * checks the file it is about to replace, then swaps it in atomically. Both paths share
 * mVerifiedFiles, the names of files known to decode. The folder and cipher key must be set before
 * any file work, which Awake does when they are still empty.
 */
#include "core/DataManager.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "core/SaveArchive.h"
#include "platform/crypto/DesCbc.h"
#include "platform/kernel/DateTime.h"
#include "platform/kernel/Log.h"
#include "platform/kernel/Paths.h"
#include "platform/kernel/Settings.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/TextFile.h"

namespace Vantor {

using platform::IoStatus;
using platform::Log;

DataManager* DataManager::mInstance = nullptr;

namespace {

constexpr const char* kCipherKeySetting = "save_cipher_key";

// Splits at every "." (so "a..b" has an empty middle segment, as the key names it).
template <class F>
void ForEachSegment(const std::string& key, F&& visit) {
    // For "Account.Money" the visitor gets "Account" with last false, then "Money" with last true.
    // An empty key gives one empty segment. The visitor ends the walk early by returning false.
    size_t start = 0;
    for (;;) {
        const size_t dot = key.find('.', start);
        const bool last = dot == std::string::npos;
        if (!visit(std::string_view(key).substr(start, last ? std::string::npos : dot - start), last)) return;
        if (last) return;
        start = dot + 1;
    }
}

DataManager::DataItem* FindIn(DataManager::DataList& list, std::string_view key) {
    // Linear search that returns the first match. The pointer leads into the list itself, so
    // callers change the item in place.
    for (auto& item : list)
        if (item.mKey == key) return &item;
    return nullptr;
}

std::string LastSegment(const std::string& key) {
    const size_t dot = key.rfind('.');
    return dot == std::string::npos ? key : key.substr(dot + 1);
}

std::string CipherKeyFromSettings() {
    // Loaded settings take precedence over the file read below.
    if (platform::Settings::Has(kCipherKeySetting)) return platform::Settings::Get(kCipherKeySetting);
    // Scenes built without the app's start-up (tests, tools) read the shipped file, leaving Settings alone.
    const std::string path = platform::Paths::DataRoot() + "/settings.json";
    std::string text;
    if (IoStatus read = platform::TextFile::Read(path, text); !read) {
        Log::Error("DataManager: no {}: {}", kCipherKeySetting, read.message);
        return "";
    }
    // With exceptions off, malformed text gives a discarded value, which is not an object and so
    // ends in the error branch below.
    const nlohmann::json settings = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    const auto found = settings.is_object() ? settings.find(kCipherKeySetting) : settings.end();
    if (!settings.is_object() || found == settings.end() || !found->is_string()) {
        Log::Error("DataManager: {} holds no {}", path, kCipherKeySetting);
        return "";
    }
    return found->get<std::string>();
}

}  // namespace

// These texts complete log messages such as "... not loaded: the file does not exist".
const char* ArchiveStatusText(ArchiveStatus status) {
    switch (status) {
        case ArchiveStatus::Ok:
            return "ok";
        case ArchiveStatus::Missing:
            return "the file does not exist";
        case ArchiveStatus::ReadFailed:
            return "the file cannot be read";
        case ArchiveStatus::WriteFailed:
            return "the file cannot be written";
        case ArchiveStatus::BadKey:
            return "the save cipher key is not 8 characters";
        case ArchiveStatus::BadBase64:
            return "the text is not Base64";
        case ArchiveStatus::BadCipher:
            return "the data does not decrypt";
        case ArchiveStatus::BadJson:
            return "the decrypted text is not JSON";
        case ArchiveStatus::BadShape:
            return "the JSON is not a saved item";
    }
    return "unknown";
}

void DataManager::Awake() {
    // The first store to wake stays the instance. A later one returns before it gets a default
    // folder or key.
    if (mInstance && mInstance != this) {
        Log::Warning("DataManager: a store already exists; the one on '{}' stays unused",
                     gameObject().name());
        return;
    }
    mInstance = this;
    // Defaults fill only what is still empty, so a folder or key set before Awake is kept.
    if (mSaveFolder.empty()) mSaveFolder = platform::Paths::PersistentDataPath() + "/Save";
    if (mCipherKey.empty()) SetCipherKey(CipherKeyFromSettings());
}

void DataManager::OnDestroy() {
    // An unused second store must not clear the pointer to the active one.
    if (mInstance == this) mInstance = nullptr;
}

void DataManager::SetSaveFolder(std::string folder) {
    // "/data/Save//" becomes "/data/Save"; the size test keeps a bare "/" from turning into an
    // empty path.
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    mSaveFolder = std::move(folder);
}

void DataManager::SetCipherKey(std::string key) {
    if (key.size() != platform::DesCbc::kKeySize)
        Log::Error("DataManager: the setting {} must be 8 characters; saves can be neither read nor written",
                   kCipherKeySetting);
    // A key of the wrong length is stored all the same; Recover tests the length again and leaves
    // the files alone in that case.
    mCipherKey = std::move(key);
}

// --- the tree ---

void DataManager::AddData(const std::string& key_whit_dot, const std::string& value,
                          const std::string& info) {
    // Points at the list of the current level and moves one level down per segment. Adding
    // "Account.Money" to an empty tree creates the group "Account" and then the item "Money" in
    // it; adding it again replaces value and info.
    DataList* list = &mData;
    ForEachSegment(key_whit_dot, [&](std::string_view segment, bool last) {
        DataItem* found = FindIn(*list, segment);
        if (last) {
            // Only value and info change, so children of an existing item survive.
            if (found) {
                found->mValue = value;
                found->mInfo = info;
            } else {
                list->emplace_back(std::string(segment), value, info);
            }
            return false;
        }
        if (!found) {
            found = &list->emplace_back(std::string(segment), "", "");
            // Marks the new level as a group, which AddDataItem relies on when it merges children.
            found->mIsDataGroup = true;
        }
        list = &found->mItemList;
        return true;
    });
}

DataManager::DataItem* DataManager::getDataItemDeep(const std::string& key_whit_dot) {
    DataList* list = &mData;
    // Set only at the last segment, so a path that breaks off halfway gives null and not the
    // deepest item found. The result points into the tree and must not be used after that item is
    // deleted.
    DataItem* result = nullptr;
    ForEachSegment(key_whit_dot, [&](std::string_view segment, bool last) {
        DataItem* found = FindIn(*list, segment);
        if (!found) return false;
        if (last) result = found;
        list = &found->mItemList;
        return true;
    });
    return result;
}

DataManager::DataItem* DataManager::getDataItem(const std::string& key, DataList* list) {
    return list ? FindIn(*list, key) : nullptr;
}

DataManager::DataItem* DataManager::getDataItemInList(const std::string& key, DataItem* item) {
    return item ? FindIn(item->mItemList, key) : nullptr;
}

void DataManager::AddDataItem(DataItem item, DataList& list) {
    // Merges instead of replacing. If memory holds Money 0 and Level 1 and the incoming group
    // holds only Money 5, the result is Money 5 and Level 1.
    DataItem* existing = FindIn(list, item.mKey);
    if (!existing) {
        list.push_back(std::move(item));
        return;
    }
    existing->mValue = std::move(item.mValue);
    existing->mInfo = std::move(item.mInfo);
    // An incoming plain item ends here and leaves the children of the existing one as they are.
    if (!item.mIsDataGroup) return;
    existing->mIsDataGroup = true;
    for (auto& child : item.mItemList)
        AddDataItem(std::move(child), existing->mItemList);
}

void DataManager::DeleteDataItem(const DataItem* item, DataItem* parent) {
    if (!item || !parent) return;
    // Compares addresses, not keys, so item must be a direct child of parent; a copy with the same
    // key removes nothing. After a removal the caller's pointer dangles.
    parent->mItemList.remove_if([item](const DataItem& child) { return &child == item; });
}

// --- files ---

bool DataManager::IsFileExist(const std::string& file_name) {
    return mFs->Exists(GetFilePath(file_name));
}

bool DataManager::ArchiveEncryption(std::string& text) const {
    // Works in a second string so that text keeps its content when encryption fails.
    std::string out;
    if (SaveArchive::Encrypt(mCipherKey, text, out) != ArchiveStatus::Ok) return false;
    text = std::move(out);
    return true;
}

bool DataManager::ArchiveDecryption(std::string& text) const {
    // As with encryption, a failure leaves the caller's text unchanged.
    std::string out;
    if (SaveArchive::Decrypt(mCipherKey, text, out) != ArchiveStatus::Ok) return false;
    text = std::move(out);
    return true;
}

ArchiveStatus DataManager::ReadArchive(const std::string& path, DataItem& item, std::string* bytes) {
    std::string content;
    IoStatus read = mFs->ReadFile(path, content);
    // Tested before the general failure, because a file that does not exist is a normal state and
    // is not logged as an error here.
    if (read.code == platform::IoCode::NotFound) return ArchiveStatus::Missing;
    if (!read) {
        Log::Error("DataManager: {}", read.message);
        return ArchiveStatus::ReadFailed;
    }
    ArchiveStatus status = SaveArchive::Decode(mCipherKey, content, item);
    // The raw content is handed over only after it decoded, so that Recover can restore a file
    // from exactly these bytes.
    if (status == ArchiveStatus::Ok && bytes) *bytes = std::move(content);
    return status;
}

bool DataManager::MoveAside(const std::string& path) {
    // The time has a resolution of one second. A second file set aside within that second gets
    // "-2", the next "-3", so earlier copies are not replaced.
    const std::string base = path + kDamagedSuffix + platform::DateTime::Now().ToString("yyyyMMddHHmmss");
    std::string aside = base;
    for (int n = 2; mFs->Exists(aside); ++n)
        aside = base + "-" + std::to_string(n);
    if (IoStatus moved = mFs->Rename(path, aside); !moved) {
        Log::Error("DataManager: cannot move the damaged {} aside: {}", path, moved.message);
        return false;
    }
    // The rename has already happened, so a failed sync is worth a warning but does not change the
    // result.
    if (IoStatus synced = mFs->SyncDirectory(platform::FileSystem::ParentOf(path)); !synced)
        Log::Warning("DataManager: {}", synced.message);
    Log::Warning("DataManager: kept the damaged {} as {}", path, aside);
    return true;
}

// Returns true when the save may write to this name: the file is absent, known to decode, or has
// just been moved aside.
bool DataManager::PrepareTarget(const std::string& file_name) {
    const std::string path = GetFilePath(file_name);
    // Files checked earlier are not decoded again, so repeated saves avoid that cost.
    if (mVerifiedFiles.count(file_name) || !mFs->Exists(path)) return true;
    DataItem probe;
    const ArchiveStatus status = ReadArchive(path, probe);
    if (status == ArchiveStatus::Ok) {
        mVerifiedFiles.insert(file_name);
        return true;
    }
    Log::Error("SaveDataItem: the existing {} does not load ({}); it is kept aside, not written over", path,
               ArchiveStatusText(status));
    // If the move fails, the save is refused and the unreadable file stays in place.
    return MoveAside(path);
}

DataManager::SaveResult DataManager::SaveDataItem(const std::string& key_whit_dot,
                                                  const std::string& file_name) {
    // The key selects the branch of the tree and the file name its target; the two are
    // independent.
    const DataItem* item = getDataItemDeep(key_whit_dot);
    if (!item) return SaveResult::NothingToSave;

    std::string bytes;
    // Encoded before any disk work, so a bad key or failed encoding leaves folder and files
    // untouched.
    if (ArchiveStatus status = SaveArchive::Encode(mCipherKey, *item, bytes); status != ArchiveStatus::Ok) {
        Log::Error("SaveDataItem: cannot encode {}: {}", key_whit_dot, ArchiveStatusText(status));
        return SaveResult::Failed;
    }
    // Has to be asked before CreateDirectories, after which the folder exists in either case.
    const bool newFolder = !mFs->Exists(mSaveFolder);
    if (IoStatus folder = mFs->CreateDirectories(mSaveFolder); !folder) {
        Log::Error("SaveDataItem: {}", folder.message);
        return SaveResult::Failed;
    }
    // So that the folder itself, not only the file in it, survives a power cut after the first save.
    if (newFolder) mFs->SyncDirectory(platform::FileSystem::ParentOf(mSaveFolder));
    // Comes before the replacement because that step turns the current file into the backup; a
    // damaged file let through would displace a good one.
    if (!PrepareTarget(file_name)) return SaveResult::Failed;

    const std::string path = GetFilePath(file_name);
    // Only a verified file reaches this point, so the backup always holds a record that decoded.
    const IoStatus written =
        platform::AtomicFile::ReplaceKeepingBackup(*mFs, path, bytes, path + kBackupSuffix);
    if (!written) {
        // What is on disk now is uncertain (old file, or new file with an unsynced folder): check it next
        // time.
        mVerifiedFiles.erase(file_name);
        Log::Error("SaveDataItem: {} not saved: {}", path, written.message);
        return SaveResult::Failed;
    }
    // What was just written came from a successful encode, so the next save need not decode it.
    mVerifiedFiles.insert(file_name);
    return SaveResult::Saved;
}

ArchiveStatus DataManager::LoadDataItem(const std::string& key_whit_dot, const std::string& file_name) {
    // The key appears only in this log line. The loaded item is merged at the top of the tree
    // under the key stored in the file.
    Log::Info("LoadDataItem:{}", key_whit_dot);
    DataItem item;
    const ArchiveStatus status = ReadArchive(GetFilePath(file_name), item);
    // On failure the tree stays as it was, and no backup is tried; that is the work of
    // LoadOrRecover.
    if (status != ArchiveStatus::Ok) {
        Log::Error("LoadDataItem: {} not loaded: {}", GetFilePath(file_name), ArchiveStatusText(status));
        return status;
    }
    AddDataItem(std::move(item), mData);
    mVerifiedFiles.insert(file_name);
    return status;
}

// --- boot ---

LoadOutcome DataManager::LoadOrRecover(const std::string& key_whit_dot, const std::string& file_name) {
    Log::Info("LoadDataItem:{}", key_whit_dot);
    mLoadOutcome = Recover(key_whit_dot, file_name);
    // Each load makes its notice available again, even if an earlier one was already taken.
    mNoticeTaken = false;
    return mLoadOutcome;
}

LoadOutcome DataManager::Recover(const std::string& key_whit_dot, const std::string& file_name) {
    // With an unusable key no file would decode, and intact records would be moved aside as
    // damaged. Leaving before the first read prevents that.
    if (mCipherKey.size() != platform::DesCbc::kKeySize) {
        Log::Error("LoadOrRecover: no usable cipher key; {} is left as it is", file_name);
        return LoadOutcome::NewAccount;
    }
    // A file is expected to hold the item named by the last segment: "Account" for "Account", "b"
    // for "a.b".
    const std::string root = LastSegment(key_whit_dot);
    const std::string path = GetFilePath(file_name);
    const std::string backup = path + kBackupSuffix;
    // Reads one candidate; a file holding another root than asked for is as unusable as a damaged one.
    auto read = [&](const std::string& candidate, DataItem& item, std::string* bytes) {
        ArchiveStatus status = ReadArchive(candidate, item, bytes);
        if (status == ArchiveStatus::Ok && item.mKey != root) status = ArchiveStatus::BadShape;
        return status;
    };

    // Becomes true once a file was found but could not be used, which separates a damaged save
    // from a first start.
    bool lost = false;
    if (mFs->Exists(path)) {
        DataItem item;
        const ArchiveStatus status = read(path, item, nullptr);
        if (status == ArchiveStatus::Ok) {
            AddDataItem(std::move(item), mData);
            // Spares the first save from decoding the same file again.
            mVerifiedFiles.insert(file_name);
            return LoadOutcome::Loaded;
        }
        Log::Error("LoadOrRecover: {} does not load: {}", path, ArchiveStatusText(status));
        MoveAside(path);  // if this fails the file stays, and saves refuse to write over it
        lost = true;
    }
    // Reached when the main file is absent as well as when it is damaged, so a backup left on its
    // own still restores the record.
    if (mFs->Exists(backup)) {
        DataItem item;
        std::string bytes;
        const ArchiveStatus status = read(backup, item, &bytes);
        if (status == ArchiveStatus::Ok) {
            AddDataItem(std::move(item), mData);
            Log::Warning("LoadOrRecover: the record was taken from {}", backup);
            // Make the record whole under its own name again; the backup stays as it is.
            if (!mFs->Exists(path)) {
                // Runs only when the name is free; if the damaged file could not be moved, it
                // still stands there and is not written over. The backup's own bytes are written,
                // without encoding them again.
                if (IoStatus restored = platform::AtomicFile::Replace(*mFs, path, bytes); restored)
                    mVerifiedFiles.insert(file_name);
                else
                    Log::Error("LoadOrRecover: cannot restore {}: {}", path, restored.message);
            }
            // Returned even if the file could not be rewritten, since the record is in memory by
            // now.
            return LoadOutcome::RecoveredFromBackup;
        }
        Log::Error("LoadOrRecover: {} does not load either: {}", backup, ArchiveStatusText(status));
        MoveAside(backup);
        lost = true;
    }
    // With neither file present nothing was lost, and the start counts as a new account.
    return lost ? LoadOutcome::DamagedStartedNew : LoadOutcome::NewAccount;
}

std::string_view DataManager::LoadNotice(LoadOutcome outcome) {
    switch (outcome) {
        case LoadOutcome::Loaded:
        case LoadOutcome::NewAccount:
            // Ordinary starts have nothing to tell the player, so the text is empty.
            return "";
        case LoadOutcome::RecoveredFromBackup:
            return "Your last save could not be read. Progress restored from backup.";
        case LoadOutcome::DamagedStartedNew:
            return "Your save could not be read. A new game was started.";
    }
    return "";
}

std::string DataManager::TakeLoadNotice() {
    // The notice is handed out once per load; later calls get an empty string until LoadOrRecover
    // runs again.
    if (mNoticeTaken) return "";
    mNoticeTaken = true;
    return std::string(LoadNotice(mLoadOutcome));
}

}  // namespace Vantor
