#pragma once

#include <list>
#include <set>
#include <string>
#include <string_view>

#include "platform/kernel/Component.h"
#include "platform/storage/FileSystem.h"

namespace Vantor {

/// What the boot found when it loaded the player's record (see DataManager::LoadOrRecover).
enum class LoadOutcome {
    Loaded,               // the record decoded and was merged
    NewAccount,           // there was no record: the caller starts a new account
    RecoveredFromBackup,  // the record was damaged or missing and its backup was merged instead
    DamagedStartedNew,    // the record (and any backup) was damaged and kept aside: the caller starts anew
};

/// Result of reading or writing one save file. Everything but Ok is an expected failure that the
/// caller handles; none of them throws.
enum class ArchiveStatus {
    Ok,
    Missing,      // no such file
    ReadFailed,   // the file system refused
    WriteFailed,  // the file system refused; the previous file is whole
    BadKey,       // the configured cipher key is not 8 bytes
    BadBase64,    // the outer text layer does not decode
    BadCipher,    // wrong length or padding after decryption (damage, or another key)
    BadJson,      // the plain text is not JSON (or not UTF-8)
    BadShape,     // JSON, but not an item tree (wrong member types, too deep, another root key)
};

const char* ArchiveStatusText(ArchiveStatus status);

/// The single store of everything the game keeps between runs: a tree of text items addressed by
/// dotted keys ("Account.Money"), whose subtrees are saved to encrypted files in the persistent data
/// folder + "/Save/". The record of the player is the group "Account" in "Account.dat".
///
/// The tree and its files work without a scene (tests build one directly and configure it with the
/// setters); as a component it registers itself as `mInstance` on Awake and reads the save folder and
/// the cipher key ("save_cipher_key") from Paths and Settings.
class DataManager : public platform::ComponentT<DataManager> {
public:
    /// One node of the tree: a value item, or a group (`mIsDataGroup`) whose children are in `mItemList`.
    class DataItem {
    public:
        DataItem() = default;
        DataItem(std::string key, std::string value, std::string info = "")
            : mKey(std::move(key)), mValue(std::move(value)), mInfo(std::move(info)) {}

        std::string mKey;
        bool mIsDataGroup = false;
        std::string mValue;
        std::string mInfo;
        /// A list keeps every item at its address while others are added, so a looked-up item stays valid
        /// until it (or an ancestor) is deleted.
        std::list<DataItem> mItemList;
    };
    using DataList = std::list<DataItem>;

    enum class SaveResult { Saved, NothingToSave, Failed };

    static DataManager* mInstance;

    /// Top-level items (in this game only the group "Account").
    DataList mData;

    void Awake() override;
    void OnDestroy() override;

    /// Writes a value, creating missing groups on the way; an existing item keeps its place and gets the
    /// new value and info. Does not save.
    void AddData(const std::string& key_whit_dot, const std::string& value, const std::string& info = "");
    /// The item at a dotted key, nullptr when any segment is missing. Never creates anything.
    DataItem* getDataItemDeep(const std::string& key_whit_dot);
    /// First item of `list` with that key; nullptr for a null list or no match.
    DataItem* getDataItem(const std::string& key, DataList* list);
    /// First child of `item` with that key; nullptr for a null item or no match.
    DataItem* getDataItemInList(const std::string& key, DataItem* item);
    /// Merges `item` with its subtree into `list`: an existing item with its key takes the incoming value
    /// and info (and, for a group, has the incoming children merged by the same rule); otherwise it is
    /// appended.
    void AddDataItem(DataItem item, DataList& list);
    /// Removes that very item (by address) from the children of `parent`, if it is one of them.
    void DeleteDataItem(const DataItem* item, DataItem* parent);

    /// Saves the subtree at the key to "Save/" + file: nothing at all when the key resolves to nothing.
    /// The file is replaced atomically and the previous good version kept as file + ".bak"; a file that
    /// does not decode is never written over but moved aside. Failed (logged) leaves memory and the old
    /// file as they were.
    SaveResult SaveDataItem(const std::string& key_whit_dot, const std::string& file_name);
    /// Reads "Save/" + file and merges its item into `mData`; the key is only logged. Any failure is a
    /// status (logged) and merges nothing.
    ArchiveStatus LoadDataItem(const std::string& key_whit_dot, const std::string& file_name);
    /// Whether "Save/" + file exists.
    bool IsFileExist(const std::string& file_name);

    /// Replaces `text` by the Base64 of its DES-CBC encryption. False (text unchanged) when the key is
    /// unusable.
    bool ArchiveEncryption(std::string& text) const;
    /// Inverse of ArchiveEncryption. False (text unchanged) when the text does not decode or decrypt.
    bool ArchiveDecryption(std::string& text) const;

    /// The boot's one entry point for the player's record. Loads `file_name` and merges it (Loaded).
    /// A file that exists but does not load is moved aside as file + ".damaged-" + yyyyMMddHHmmss; then, as
    /// when the file is missing, a decodable file + ".bak" is merged and restored as the file
    /// (RecoveredFromBackup). Without a usable record nothing is merged and the caller must create the
    /// new record and save it: NewAccount when there was none, DamagedStartedNew when one was lost.
    /// Nothing is ever deleted or written over. The root of the file must be the key's last segment.
    LoadOutcome LoadOrRecover(const std::string& key_whit_dot, const std::string& file_name);
    /// The outcome of the last LoadOrRecover (Loaded before any).
    LoadOutcome GetLoadOutcome() const { return mLoadOutcome; }
    /// The short notice the hub shows once for the last outcome: the text, then "" on later calls.
    std::string TakeLoadNotice();
    /// The notice for an outcome; "" when the player needs none.
    static std::string_view LoadNotice(LoadOutcome outcome);

    /// Folder that holds the save files (default: persistent data folder + "/Save").
    void SetSaveFolder(std::string folder);
    const std::string& GetSaveFolder() const { return mSaveFolder; }
    /// The 8-character cipher key; never logged or shown.
    void SetCipherKey(std::string key);
    /// File layer for every read and write; must outlive the store (default: the real file system).
    void SetFileSystem(platform::FileSystem& fs) { mFs = &fs; }
    /// Full path of a save file.
    std::string GetFilePath(const std::string& file_name) const { return mSaveFolder + "/" + file_name; }

    static constexpr const char* kBackupSuffix = ".bak";
    static constexpr const char* kDamagedSuffix = ".damaged-";

private:
    ArchiveStatus ReadArchive(const std::string& path, DataItem& item, std::string* bytes = nullptr);
    bool PrepareTarget(const std::string& file_name);
    bool MoveAside(const std::string& path);
    LoadOutcome Recover(const std::string& key_whit_dot, const std::string& file_name);

    platform::FileSystem* mFs = &platform::FileSystem::Real();
    std::string mSaveFolder;
    std::string mCipherKey;
    /// Files whose current content on disk is known to decode (loaded or written by this store).
    std::set<std::string> mVerifiedFiles;
    LoadOutcome mLoadOutcome = LoadOutcome::Loaded;
    bool mNoticeTaken = false;
};

}  // namespace Vantor
