#pragma once

#include <string>
#include <string_view>

#include "core/DataManager.h"

namespace Vantor {

/// The save file format, shared by the store, the save tool and the fuzz target:
/// UTF-8 byte-order mark + one line of Base64 of the DES-CBC (PKCS#7; key = IV) encryption of the
/// pretty-printed JSON of one item, members "mKey", "mIsDataGroup", "mValue", "mInfo", "mItemList".
class SaveArchive {
public:
    using DataItem = DataManager::DataItem;

    /// Deepest item tree accepted from a file; the game's own record is two levels deep.
    static constexpr int kMaxDepth = 32;

    /// Pretty JSON (4-space indentation) with the five members in file order. Never fails: bytes that
    /// are not UTF-8 become U+FFFD rather than losing the whole save.
    static std::string ToJson(const DataItem& item);
    /// Parses one item tree; missing members take their defaults, members of the wrong type fail.
    static ArchiveStatus FromJson(std::string_view json, DataItem& item);

    /// Plain text -> Base64 of the cipher text.
    static ArchiveStatus Encrypt(std::string_view key, std::string_view plain, std::string& text);
    /// Base64 text (white space allowed) -> plain text.
    static ArchiveStatus Decrypt(std::string_view key, std::string_view text, std::string& plain);

    /// The whole file's bytes for an item.
    static ArchiveStatus Encode(std::string_view key, const DataItem& item, std::string& bytes);
    /// An item from a whole file's bytes (with or without the byte-order mark).
    static ArchiveStatus Decode(std::string_view key, std::string_view bytes, DataItem& item);
};

}  // namespace Vantor
