/*
 * Turns a tree of save items into the bytes of a save file and back. Encode sends the item through
 * ToJson and Encrypt and puts a byte-order mark in front; Decode undoes this in reverse, from
 * stripping the mark over Decrypt to FromJson. No state is kept between calls. Every step but
 * ToJson returns an ArchiveStatus that tells the caller which stage failed.
 */
#include "core/SaveArchive.h"

#include <nlohmann/json.hpp>

#include "platform/crypto/Base64.h"
#include "platform/crypto/DesCbc.h"
#include "platform/storage/TextFile.h"

namespace Vantor {
namespace {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// OrderedJson keeps members as inserted, whereas plain Json would sort them by name, so the
// assignments below fix the order in the file. An item without children still gets an empty
// mItemList array.
OrderedJson ItemToJson(const DataManager::DataItem& item) {
    OrderedJson out = OrderedJson::object();
    out["mKey"] = item.mKey;
    out["mIsDataGroup"] = item.mIsDataGroup;
    out["mValue"] = item.mValue;
    out["mInfo"] = item.mInfo;
    OrderedJson children = OrderedJson::array();
    for (const auto& child : item.mItemList)
        children.push_back(ItemToJson(child));
    out["mItemList"] = std::move(children);
    return out;
}

// A missing member leaves `out` as it was, so the default of a fresh item survives; a member that
// exists with another type, null included, fails.
bool ReadText(const Json& object, const char* member, std::string& out) {
    auto found = object.find(member);
    if (found == object.end()) return true;
    if (!found->is_string()) return false;
    out = found->get<std::string>();
    return true;
}

bool JsonToItem(const Json& json, DataManager::DataItem& item, int depth) {
    // The root comes in at depth 1, so 32 nested levels pass and an item on level 33 fails the
    // whole tree. The limit bounds the recursion.
    if (!json.is_object() || depth > SaveArchive::kMaxDepth) return false;
    if (!ReadText(json, "mKey", item.mKey) || !ReadText(json, "mValue", item.mValue) ||
        !ReadText(json, "mInfo", item.mInfo))
        return false;
    if (auto flag = json.find("mIsDataGroup"); flag != json.end()) {
        if (!flag->is_boolean()) return false;
        item.mIsDataGroup = flag->get<bool>();
    }
    if (auto list = json.find("mItemList"); list != json.end()) {
        if (!list->is_array()) return false;
        for (const Json& child : *list) {
            if (!JsonToItem(child, item.mItemList.emplace_back(), depth + 1)) return false;
        }
    }
    return true;
}

}  // namespace

std::string SaveArchive::ToJson(const DataItem& item) {
    return ItemToJson(item).dump(4, ' ', false, OrderedJson::error_handler_t::replace);
}

ArchiveStatus SaveArchive::FromJson(std::string_view json, DataItem& item) {
    const Json parsed = Json::parse(json, nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded()) return ArchiveStatus::BadJson;
    // Filled aside and moved over only on success, so a failed parse leaves the caller's item
    // untouched.
    DataItem result;
    if (!JsonToItem(parsed, result, 1)) return ArchiveStatus::BadShape;
    item = std::move(result);
    return ArchiveStatus::Ok;
}

ArchiveStatus SaveArchive::Encrypt(std::string_view key, std::string_view plain, std::string& text) {
    std::string cipher;
    if (platform::DesCbc::Encrypt(key, plain, cipher) != platform::DesCbc::Status::Ok)
        return ArchiveStatus::BadKey;
    text = platform::Base64::Encode(cipher);
    return ArchiveStatus::Ok;
}

ArchiveStatus SaveArchive::Decrypt(std::string_view key, std::string_view text, std::string& plain) {
    // Checked first, so a key of the wrong length is reported as BadKey even when the text is not
    // Base64 either.
    if (key.size() != platform::DesCbc::kKeySize) return ArchiveStatus::BadKey;
    std::string cipher;
    if (platform::Base64::Decode(text, cipher) != platform::Base64::Status::Ok)
        return ArchiveStatus::BadBase64;
    switch (platform::DesCbc::Decrypt(key, cipher, plain)) {
        case platform::DesCbc::Status::Ok:
            return ArchiveStatus::Ok;
        case platform::DesCbc::Status::BadKey:
            return ArchiveStatus::BadKey;
        case platform::DesCbc::Status::BadLength:
        case platform::DesCbc::Status::BadPadding:
            return ArchiveStatus::BadCipher;
    }
    return ArchiveStatus::BadCipher;
}

// For example, 20 bytes of JSON are padded to 24 for the cipher, become 32 Base64 characters and
// end as 35 bytes with the mark. On failure `bytes` is not changed.
ArchiveStatus SaveArchive::Encode(std::string_view key, const DataItem& item, std::string& bytes) {
    std::string text;
    if (ArchiveStatus status = Encrypt(key, ToJson(item), text); status != ArchiveStatus::Ok) return status;
    bytes = platform::TextFile::Encode(text, platform::TextFile::Bom::With);
    return ArchiveStatus::Ok;
}

ArchiveStatus SaveArchive::Decode(std::string_view key, std::string_view bytes, DataItem& item) {
    std::string plain;
    ArchiveStatus status = Decrypt(key, platform::TextFile::StripBom(bytes), plain);
    if (status != ArchiveStatus::Ok) return status;
    return FromJson(plain, item);
}

}  // namespace Vantor
