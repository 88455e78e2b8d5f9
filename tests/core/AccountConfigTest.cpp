/*
 * Checks how the player account is created, loaded, recovered, read and extended through the
 * static AccountConfig functions. These act on whichever DataManager is registered as the
 * instance, so Awake must come before them and OnDestroy takes the store away again. The tests
 * compare two views: the live store's memory, and the file as a separate store reads it. A fixed
 * clock makes the timestamps in records and file names predictable.
 */
#include "core/AccountConfig.h"

#include <gtest/gtest.h>

#include <optional>
// libstdc++ 12's <regex> trips a false -Wmaybe-uninitialized under -O1 with sanitizers.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <regex>
#include <string>

#include "core/SaveFixture.h"
#include "platform/kernel/DateTime.h"
#include "platform/kernel/Random.h"

namespace Vantor {
namespace {

using testing::Account;
using testing::Dump;
using testing::Encoded;
using testing::MakeStore;
using testing::WriteBytes;

class AccountConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::DateTime::SetNowOverride(platform::DateTime(2024, 5, 6, 7, 8, 9));
        platform::Random::InitState(5);
        Start();
    }
    // The clock override is process-wide, so it is lifted here to keep the fixed date out of tests
    // that run later.
    void TearDown() override {
        mStore->OnDestroy();
        platform::DateTime::SetNowOverride(std::nullopt);
    }
    /// A new process: a fresh store registered as the instance, over the same folder.
    void Start() {
        // The old store is unregistered before its replacement is made, so two stores are never
        // registered at once. On the first call from SetUp there is none yet.
        if (mStore) mStore->OnDestroy();
        mStore = MakeStore(mDir / "Save");
        mStore->Awake();
    }
    std::string Saved() {
        auto reader = MakeStore(mDir / "Save");
        return reader->LoadDataItem("Account", "Account.dat") == ArchiveStatus::Ok ? Dump(reader->mData)
                                                                                   : "<none>";
    }

    // Declared before the store so that it is destroyed after it, which keeps the folder in place
    // for as long as the store lives.
    platform::testing::TempDir mDir;
    std::unique_ptr<DataManager> mStore;
};

// A regular expression, because the last 16 characters of the ID are random; the braces are
// escaped to match literally. The RobotTeamGrid value ends in a comma of its own, which explains
// the two commas in a row.
const char* const kNewAccount =
    "Account\\{ID=20240506070809[0-9a-zA-Z]{16},CreateTime=20240506070809,LaunchCount=1,BGMOn=False,"
    "AudioOn=False,VibrateOn=True,Money=0,Level=1,BugTeamNumber=0,BugGridNumber=0,UnLockTeam=101,"
    "RobotTeamGrid=102:104,101:105,,ClaimTime=20240506,LastFreeVideoDate=20000101010101,CurrentChapter=01,"
    "Chapter01Level=1,Chapter02Level=1,TalentNumber=0,mTeamReplacementInt=False\\}";

TEST_F(AccountConfigTest, AFirstStartCreatesSavesAndLoadsTheNineteenValues) {
    EXPECT_EQ(AccountConfig::CreateAccount(), LoadOutcome::NewAccount);
    EXPECT_TRUE(std::regex_match(Saved(), std::regex(kNewAccount))) << Saved();
    EXPECT_EQ(Dump(mStore->mData), Saved()) << "memory holds what the file holds";
    const std::string id = AccountConfig::GetString(AccountConfig::kID);
    // 14 characters of timestamp and 16 random ones make 30.
    EXPECT_EQ(id.size(), 30u);
    EXPECT_EQ(id.substr(0, 14), "20240506070809");
}

// The clock moves on between the two starts, so a record created anew would show a different
// CreateTime. The equal dumps also show that CreateAccount leaves LaunchCount alone when it loads.
TEST_F(AccountConfigTest, ALaterStartLoadsTheRecordUnchanged) {
    AccountConfig::CreateAccount();
    AccountConfig::SetInt(AccountConfig::kMoney, 250);
    AccountConfig::SaveAccount();
    const std::string before = Saved();

    platform::DateTime::SetNowOverride(platform::DateTime(2024, 6, 1, 0, 0, 0));
    Start();
    EXPECT_EQ(AccountConfig::CreateAccount(), LoadOutcome::Loaded);
    EXPECT_EQ(Dump(mStore->mData), before);
    EXPECT_EQ(Saved(), before);
    EXPECT_EQ(AccountConfig::GetInt(AccountConfig::kMoney), 250);
}

// Damage without a backup starts a new account but keeps the bad file under a name ending in the
// current time. When only a backup exists, its record is used as it stands, and no default keys
// are added to its two values.
TEST_F(AccountConfigTest, ADamagedRecordIsKeptAsideAndABackupWinsOverANewAccount) {
    WriteBytes(mDir / "Save/Account.dat", "\xEF\xBB\xBFnot a save");
    EXPECT_EQ(AccountConfig::CreateAccount(), LoadOutcome::DamagedStartedNew);
    EXPECT_TRUE(std::regex_match(Saved(), std::regex(kNewAccount))) << Saved();
    EXPECT_TRUE(mStore->IsFileExist("Account.dat.damaged-20240506070809"));

    platform::testing::TempDir other;
    auto store = MakeStore(other / "Save");
    // Only one store may be the instance, so the fixture's store steps down for the second half.
    // It is woken again at the end because TearDown calls OnDestroy on it.
    mStore->OnDestroy();
    store->Awake();
    WriteBytes(other / "Save/Account.dat.bak", Encoded(Account({{"ID", "old"}, {"Money", "7"}})));
    EXPECT_EQ(AccountConfig::CreateAccount(), LoadOutcome::RecoveredFromBackup);
    EXPECT_EQ(Dump(store->mData), "Account{ID=old,Money=7}");
    store->OnDestroy();
    mStore->Awake();
}

// Without an instance, reads return the caller's fallback and writes report failure instead of
// crashing. CreateAccount still answers NewAccount, so that outcome alone does not prove that a
// record exists; IsRecordLoaded does.
TEST_F(AccountConfigTest, WithoutAStoreNothingHappens) {
    mStore->OnDestroy();
    EXPECT_EQ(AccountConfig::CreateAccount(), LoadOutcome::NewAccount);
    EXPECT_FALSE(AccountConfig::IsRecordLoaded());
    EXPECT_FALSE(AccountConfig::AddMissingKey(AccountConfig::kCountry, "DE"));
    EXPECT_EQ(AccountConfig::GetInt(AccountConfig::kMoney, 3), 3);
    EXPECT_EQ(AccountConfig::SaveAccount(), DataManager::SaveResult::Failed);
    mStore->Awake();
    EXPECT_TRUE(mStore->mData.empty());
}

TEST_F(AccountConfigTest, AMissingKeyIsCreatedOnceByItsFirstUser) {
    AccountConfig::CreateAccount();
    const std::string before = Saved();
    // The false argument turns off the save, so the key exists only in memory until something else
    // saves the record. The next call does save, which is why both keys appear in the file
    // afterwards.
    EXPECT_TRUE(
        AccountConfig::AddMissingKey(AccountConfig::kRoll1Number, AccountConfig::kRollDefault, false));
    EXPECT_EQ(Saved(), before) << "created without a save";
    // The first caller decides the default: here ArrowSpeedLevel starts at 1, while AddTalent
    // would create it as 0. Once the key exists, a later default is ignored.
    EXPECT_TRUE(AccountConfig::AddMissingKey(AccountConfig::kArrowSpeedLevel,
                                             AccountConfig::kArrowSpeedDefaultOfArrow));
    EXPECT_FALSE(AccountConfig::AddMissingKey(AccountConfig::kArrowSpeedLevel, "5"));
    EXPECT_EQ(AccountConfig::GetString(AccountConfig::kArrowSpeedLevel), "1");
    EXPECT_TRUE(Saved().ends_with("mTeamReplacementInt=False,Roll_1_Number=0,ArrowSpeedLevel=1}")) << Saved();
    EXPECT_STREQ(AccountConfig::TeamReplacementDefault(24), "False");
    EXPECT_STREQ(AccountConfig::TeamReplacementDefault(25), "True");
}

// Blanks around a number and a plus sign are accepted, and True and False match in any case.
// Trailing characters, empty text, a missing key and 2147483648, one more than an int can hold,
// all give the fallback.
TEST_F(AccountConfigTest, ValuesReadAsIntegersAndBooleansOrFallBack) {
    mStore->AddDataItem(Account({{"A", "42"},
                                 {"B", " -7 "},
                                 {"C", "+3"},
                                 {"D", "4x"},
                                 {"E", ""},
                                 {"F", "True"},
                                 {"G", "false"},
                                 {"H", "TRUE"},
                                 {"I", "yes"},
                                 {"J", "2147483648"}}),
                        mStore->mData);
    struct IntCase {
        const char* key;
        int value;
    };
    for (const IntCase& c :
         {IntCase{"A", 42}, {"B", -7}, {"C", 3}, {"D", -1}, {"E", -1}, {"J", -1}, {"Z", -1}})
        EXPECT_EQ(AccountConfig::GetInt(std::string("Account.") + c.key, -1), c.value) << c.key;
    struct BoolCase {
        const char* key;
        bool fallback;
        bool value;
    };
    // The value "yes" is tried with both fallbacks, since a single row could not tell a fallback
    // from a parsed value.
    for (const BoolCase& c : {BoolCase{"F", false, true},
                              {"G", true, false},
                              {"H", false, true},
                              {"I", true, true},
                              {"I", false, false},
                              {"Z", true, true}})
        EXPECT_EQ(AccountConfig::GetBool(std::string("Account.") + c.key, c.fallback), c.value) << c.key;
}

}  // namespace
}  // namespace Vantor
