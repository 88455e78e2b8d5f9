/*
 * Checks the save format against the openssl command line tool, so the store's own encoder and
 * decoder can't agree on a shared mistake. One test saves with the store and decrypts with
 * openssl, the other encrypts hand-written JSON with openssl and loads it. Files in the temporary
 * folder carry the data between the two sides. Where openssl is not installed, the tests are
 * skipped.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "core/SaveFixture.h"

// The save format is DES-CBC + Base64 as the OpenSSL command line does it: files must cross both ways.
namespace Vantor {
namespace {

using testing::Dump;
using testing::MakeStore;
using testing::ReadBytes;
using testing::WriteBytes;

// Two lowercase digits per byte, high half first: 'V' is 0x56 and gives "56". The loop reads
// unsigned char because a negative char would index outside the digits.
std::string Hex(std::string_view bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// Runs `openssl enc` over files; false when it fails or is not installed.
bool OpenSsl(bool decrypt, const std::string& in, const std::string& out) {
    // The same 8 bytes serve as key and as initialization vector. The options -a -A select Base64
    // on a single line, as in the save file. OpenSSL 3 keeps single DES in its legacy provider,
    // and naming that one explicitly means the default provider must be named too.
    const std::string key = Hex(testing::kKey);
    const std::string command = "openssl enc -des-cbc -K " + key + " -iv " + key + " -a -A" +
                                (decrypt ? " -d" : "") + " -provider legacy -provider default -in '" + in +
                                "' -out '" + out + "' 2>/dev/null";
    return std::system(command.c_str()) == 0;
}

class OpenSslInterop : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running.
        if (std::system("openssl version >/dev/null 2>&1") != 0) GTEST_SKIP() << "openssl is not installed";
    }
    platform::testing::TempDir mDir;
    std::string mSave = mDir / "Save";
};

TEST_F(OpenSslInterop, OpenSslDecryptsAFileTheGameWrote) {
    auto store = MakeStore(mSave);
    store->AddData("Account.Money", "1234");
    store->AddData("Account.RobotTeamGrid", "102:104,101:105,");
    ASSERT_EQ(store->SaveDataItem("Account", "Account.dat"), DataManager::SaveResult::Saved);

    // The byte-order mark belongs to the text layer, not to Base64.
    const std::string bytes = ReadBytes(store->GetFilePath("Account.dat"));
    ASSERT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
    // Only the text after the mark is handed over, since openssl would not accept the three extra
    // bytes as Base64.
    WriteBytes(mDir / "line.b64", bytes.substr(3));
    ASSERT_TRUE(OpenSsl(true, mDir / "line.b64", mDir / "plain.json"));

    const auto json = nlohmann::json::parse(ReadBytes(mDir / "plain.json"));
    EXPECT_EQ(json["mKey"], "Account");
    EXPECT_EQ(json["mItemList"][0]["mKey"], "Money");
    EXPECT_EQ(json["mItemList"][0]["mValue"], "1234");
    EXPECT_EQ(json["mItemList"][1]["mValue"], "102:104,101:105,");
}

TEST_F(OpenSslInterop, TheGameLoadsAFileOpenSslWroteWithOrWithoutByteOrderMark) {
    // The spacing differs from what the store writes, so the load must depend on the JSON content
    // and not on its layout.
    WriteBytes(mDir / "plain.json", R"({
  "mKey": "Account", "mIsDataGroup": true, "mValue": "", "mInfo": "",
  "mItemList": [
    {"mKey": "Money", "mIsDataGroup": false, "mValue": "77", "mInfo": "", "mItemList": []},
    {"mKey": "Level", "mIsDataGroup": false, "mValue": "3", "mInfo": "", "mItemList": []}
  ]
})");
    ASSERT_TRUE(OpenSsl(false, mDir / "plain.json", mDir / "openssl.b64"));
    const std::string line = ReadBytes(mDir / "openssl.b64");

    // A new folder per form keeps the second load from seeing files of the first. Loaded is
    // expected both times, so neither form may pass by way of recovery.
    for (const std::string& bytes : {line, "\xEF\xBB\xBF" + line}) {
        platform::testing::TempDir dir;
        WriteBytes(dir / "Save/Account.dat", bytes);
        auto store = MakeStore(dir / "Save");
        ASSERT_EQ(store->LoadOrRecover("Account", "Account.dat"), LoadOutcome::Loaded);
        EXPECT_EQ(Dump(store->mData), "Account{Money=77,Level=3}");
    }
}

}  // namespace
}  // namespace Vantor
