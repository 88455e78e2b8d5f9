/*
 * Drives the save store against real files in a temporary folder and checks the bytes on disk as
 * well as the items in memory. A save goes from the item tree to JSON, DES-CBC and Base64 behind a
 * byte-order mark, and a load runs the same steps backwards and merges the result into the tree.
 * Tests that compare a save with a load use a second store on the same folder, so nothing can leak
 * through memory. Failures are forced at the successive decoding stages, and the tree and the
 * files are then checked for side effects.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/SaveFixture.h"
#include "platform/crypto/Base64.h"
#include "platform/crypto/DesCbc.h"

namespace Vantor {
namespace {

using testing::Account;
using testing::Dump;
using testing::Encoded;
using testing::MakeStore;
using testing::ReadBytes;
using testing::WriteBytes;

// Gives a test its own temporary folder. mDir must stay declared first, because the initializers
// of mSave and mFile build on it. The Save folder itself is only a path here: a store or
// WriteBytes has to create it.
class DataManagerFile : public ::testing::Test {
protected:
    platform::testing::TempDir mDir;
    std::string mSave = mDir / "Save";
    std::string mFile = mSave + "/Account.dat";
};

TEST_F(DataManagerFile, SavedFileIsOneBase64LineOfTheEncryptedPrettyJson) {
    auto store = MakeStore(mSave);
    store->AddData("Account.Money", "5");
    store->AddData("Account.Name", "");
    ASSERT_EQ(store->SaveDataItem("Account", "Account.dat"), DataManager::SaveResult::Saved);

    const std::string bytes = ReadBytes(mFile);
    ASSERT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
    // The mark is cut off before decoding, since it is not part of the Base64 text.
    const std::string line = bytes.substr(3);
    EXPECT_EQ(line.find_first_of("\r\n "), std::string::npos);
    std::string cipher, plain;
    ASSERT_EQ(platform::Base64::Decode(line, cipher), platform::Base64::Status::Ok);
    ASSERT_EQ(platform::DesCbc::Decrypt(testing::kKey, cipher, plain), platform::DesCbc::Status::Ok);

    EXPECT_NE(plain.find('\n'), std::string::npos) << "pretty-printed";
    // Members in file order; a value item carries an empty list.
    size_t at = 0;
    // Each search starts at the previous hit, so a member that comes too early is not found and
    // the loop fails. The outer item's own members are hit first because its list of children
    // comes last.
    for (const char* member : {"\"mKey\"", "\"mIsDataGroup\"", "\"mValue\"", "\"mInfo\"", "\"mItemList\""}) {
        const size_t found = plain.find(member, at);
        ASSERT_NE(found, std::string::npos) << member;
        at = found;
    }
    // Parsing comes after the order check because nlohmann::json sorts object members by name, so
    // the order in the file can't be seen in the parsed value.
    const auto json = nlohmann::json::parse(plain);
    EXPECT_EQ(json["mKey"], "Account");
    EXPECT_EQ(json["mIsDataGroup"], true);
    EXPECT_EQ(json["mValue"], "");
    EXPECT_EQ(json["mItemList"][0]["mKey"], "Money");
    EXPECT_EQ(json["mItemList"][0]["mValue"], "5");
    EXPECT_EQ(json["mItemList"][0]["mIsDataGroup"], false);
    EXPECT_TRUE(json["mItemList"][0]["mItemList"].is_array() && json["mItemList"][0]["mItemList"].empty());
    EXPECT_EQ(json["mItemList"][1]["mValue"], "");
}

TEST_F(DataManagerFile, ARecordReadBackKeepsEveryKeyValueAndTheOrder) {
    auto store = MakeStore(mSave);
    const char* keys[] = {"ID", "CreateTime", "Money", "Empty", "RobotTeamGrid", "Unicode", "Quote"};
    // The values cover what a text format could lose: an empty string, separators, multi-byte
    // UTF-8, and a quote, backslash and newline that JSON has to escape.
    const char* values[] = {"20240102030405abcDEF0123456789xy", "20240102030405", "0", "", "102:104,101:105,",
                            "\xE2\x9C\x93 caf\xC3\xA9",         "a \"b\" \\c\n"};
    for (size_t i = 0; i < std::size(keys); ++i)
        store->AddData(std::string("Account.") + keys[i], values[i]);
    // A second write to Money keeps its place and value but adds an info text. Dump prints that as
    // Money=0(with info), so the comparison below covers mInfo too.
    store->AddData("Account.Money", "0", "with info");
    ASSERT_EQ(store->SaveDataItem("Account", "Account.dat"), DataManager::SaveResult::Saved);

    auto fresh = MakeStore(mSave);
    ASSERT_EQ(fresh->LoadDataItem("Account", "Account.dat"), ArchiveStatus::Ok);
    EXPECT_EQ(Dump(fresh->mData), Dump(store->mData));
}

TEST_F(DataManagerFile, LoadingMergesIntoWhatIsAlreadyInMemory) {
    auto store = MakeStore(mSave);
    store->AddData("Account.Money", "5");
    store->AddData("Account.Level", "2");
    ASSERT_EQ(store->SaveDataItem("Account", "Account.dat"), DataManager::SaveResult::Saved);

    // The tree is captured before the load, so a merge that duplicated or reordered items would
    // show up in the text.
    const std::string before = Dump(store->mData);
    ASSERT_EQ(store->LoadDataItem("Account", "Account.dat"), ArchiveStatus::Ok);
    EXPECT_EQ(Dump(store->mData), before) << "saving then loading changes nothing";

    auto other = MakeStore(mSave);
    other->AddData("Account.Money", "1");
    other->AddData("Account.OnlyHere", "x");
    ASSERT_EQ(other->LoadDataItem("Account", "Account.dat"), ArchiveStatus::Ok);
    // Money is overwritten where it stands (1 becomes 5), OnlyHere survives because the file does
    // not carry it, and Level is appended last because only the file has it.
    EXPECT_EQ(Dump(other->mData), "Account{Money=5,OnlyHere=x,Level=2}");
}

TEST_F(DataManagerFile, FilesWithAndWithoutByteOrderMarkBothLoad) {
    const std::string withMark = Encoded(Account({{"Money", "5"}}));
    ASSERT_EQ(withMark.substr(0, 3), "\xEF\xBB\xBF");
    // The three forms are mark plus text, text alone, and text ending in a line break, as a text
    // editor might leave it.
    for (const std::string& bytes : {withMark, withMark.substr(3), withMark.substr(3) + "\r\n"}) {
        WriteBytes(mFile, bytes);
        auto store = MakeStore(mSave);
        ASSERT_EQ(store->LoadDataItem("Account", "Account.dat"), ArchiveStatus::Ok);
        EXPECT_EQ(Dump(store->mData), "Account{Money=5}");
    }
}

TEST_F(DataManagerFile, SavingAKeyThatResolvesToNothingWritesNothing) {
    auto store = MakeStore(mSave);
    EXPECT_EQ(store->SaveDataItem("Account", "Account.dat"), DataManager::SaveResult::NothingToSave);
    EXPECT_FALSE(platform::FileSystem::Real().Exists(mSave)) << "not even the folder";

    WriteBytes(mFile, "existing");
    store->AddData("Account.Money", "5");
    // The group exists but Account.Level does not, so the lookup fails before the file is touched.
    // The text "existing" would not decode as a save, yet it is neither replaced nor moved aside.
    EXPECT_EQ(store->SaveDataItem("Account.Level", "Account.dat"), DataManager::SaveResult::NothingToSave);
    EXPECT_EQ(ReadBytes(mFile), "existing");
}

TEST_F(DataManagerFile, TheFirstSaveCreatesTheFolderAndLaterOnesKeepABackup) {
    // Three missing levels make the save create the whole chain of folders, not just the last one.
    auto store = MakeStore(mDir / "deep/er/Save");
    store->AddData("Account.Money", "1");
    ASSERT_EQ(store->SaveDataItem("Account", "Account.dat"), DataManager::SaveResult::Saved);
    EXPECT_TRUE(store->IsFileExist("Account.dat"));
    EXPECT_FALSE(store->IsFileExist("Account.dat.bak"));
    const std::string first = ReadBytes(store->GetFilePath("Account.dat"));

    store->AddData("Account.Money", "2");
    ASSERT_EQ(store->SaveDataItem("Account", "Account.dat"), DataManager::SaveResult::Saved);
    // The backup holds the exact bytes of the save before, so after the second save Account.dat
    // has Money=2 and the .bak file still has Money=1. No .tmp file may remain once the save is
    // done.
    EXPECT_EQ(ReadBytes(store->GetFilePath("Account.dat.bak")), first);
    EXPECT_FALSE(store->IsFileExist("Account.dat.tmp"));
}

TEST_F(DataManagerFile, LoadFailuresAreStatusesThatMergeNothing) {
    std::string other = Encoded(Account({{"Money", "5"}}), "OTHERKEY");
    std::string notJson, notItem, tooDeep;
    SaveArchive::Encrypt(testing::kKey, "{\"mKey\": ", notJson);
    SaveArchive::Encrypt(testing::kKey, R"({"mKey": 5})", notItem);
    std::string deep = "{}";
    // Each round wraps the text in one more item, so the innermost {} ends up below 40 nested
    // lists. It is still valid JSON, which is why the expected status is BadShape and not BadJson.
    for (int i = 0; i < 40; ++i)
        deep = R"({"mKey":"x","mItemList":[)" + deep + "]}";
    SaveArchive::Encrypt(testing::kKey, deep, tooDeep);
    std::string notUtf8;
    // The byte 0xFF can't occur in UTF-8, so this text decrypts correctly and is refused only when
    // it is parsed.
    SaveArchive::Encrypt(testing::kKey, "{\"mKey\": \"\xff\"}", notUtf8);

    struct Case {
        const char* name;
        // No value means the file is not created at all, while an empty string creates a file of
        // zero bytes. The two lead to different statuses, Missing and BadCipher.
        std::optional<std::string> bytes;
        ArchiveStatus status;
    };
    // The statuses follow the stage that fails: file, Base64, cipher, JSON, then item shape. The
    // truncated case keeps 20 bytes, which is the 3-byte mark and 17 Base64 characters. As 17 is
    // not a multiple of 4, it fails before any decryption.
    const Case cases[] = {
        {"missing", std::nullopt, ArchiveStatus::Missing},
        {"empty", "", ArchiveStatus::BadCipher},
        {"not base64", "not base64!", ArchiveStatus::BadBase64},
        {"truncated", Encoded(Account({{"Money", "5"}})).substr(0, 20), ArchiveStatus::BadBase64},
        {"another key", other, ArchiveStatus::BadCipher},
        {"not json", notJson, ArchiveStatus::BadJson},
        {"not utf-8", notUtf8, ArchiveStatus::BadJson},
        {"not an item", notItem, ArchiveStatus::BadShape},
        {"too deep", tooDeep, ArchiveStatus::BadShape},
    };
    for (const auto& c : cases) {
        platform::testing::TempDir dir;
        if (c.bytes) WriteBytes(dir / "Save/Account.dat", *c.bytes);
        auto store = MakeStore(dir / "Save");
        // Memory holds 1 where the otherwise valid records hold 5, so even a partial merge would
        // change the dump.
        store->AddData("Account.Money", "1");
        EXPECT_EQ(store->LoadDataItem("Account", "Account.dat"), c.status) << c.name;
        EXPECT_EQ(Dump(store->mData), "Account{Money=1}") << c.name;
    }
}

TEST_F(DataManagerFile, ArchiveEncryptionRoundTripsAndRejectsBadText) {
    auto store = MakeStore(mSave);
    std::string text = "{\"a\": \"\xC3\xA9\"}";
    ASSERT_TRUE(store->ArchiveEncryption(text));
    // The text is 11 bytes long and is padded to two DES blocks, 16 bytes. Since 16 leaves a
    // remainder of 1 when divided by 3, its Base64 form ends in "==".
    EXPECT_NE(text.find('='), std::string::npos);
    ASSERT_TRUE(store->ArchiveDecryption(text));
    EXPECT_EQ(text, "{\"a\": \"\xC3\xA9\"}");

    std::string bad = "%%%";
    EXPECT_FALSE(store->ArchiveDecryption(bad));
    // Both calls work in place on the string they are given, and a failed decryption must leave it
    // as it was.
    EXPECT_EQ(bad, "%%%");
}

TEST_F(DataManagerFile, AnUnusableKeyNeitherWritesNorTouchesFiles) {
    WriteBytes(mFile, Encoded(Account({{"Money", "5"}})));
    const std::string before = ReadBytes(mFile);
    auto store = MakeStore(mSave);
    // DES takes a key of 8 bytes and this one has 5, so the store can neither decode nor encode.
    store->SetCipherKey("short");
    // The outcome is NewAccount although a file exists. With no usable key the record can't be
    // judged, so it must not be treated as damaged and moved aside.
    EXPECT_EQ(store->LoadOrRecover("Account", "Account.dat"), LoadOutcome::NewAccount);
    store->AddData("Account.Money", "1");
    EXPECT_EQ(store->SaveDataItem("Account", "Account.dat"), DataManager::SaveResult::Failed);
    EXPECT_EQ(ReadBytes(mFile), before);
    std::vector<std::string> names;
    platform::FileSystem::Real().List(mSave, names);
    // A single name in the folder proves that the failed save left no backup, temporary file or
    // damaged copy behind.
    EXPECT_EQ(names, std::vector<std::string>{"Account.dat"});
}

}  // namespace
}  // namespace Vantor
