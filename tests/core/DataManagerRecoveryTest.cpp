/*
 * Walks the recovery path of the save store: which record ends up in memory, which files remain
 * and what the player is told. LoadOrRecover tries the main file first and then the backup, moves
 * what it can't use to a name with a time stamp, and remembers the outcome for GetLoadOutcome and
 * TakeLoadNotice. SaveDataItem guards an unread file in the same way before replacing it. The
 * clock is frozen for these tests, so the names of the kept files can be written down in advance.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "core/SaveFixture.h"
#include "platform/kernel/DateTime.h"

namespace Vantor {
namespace {

using testing::Account;
using testing::Dump;
using testing::Encoded;
using testing::MakeStore;
using testing::ReadBytes;
using testing::WriteBytes;

// Names of the entries in a folder, in the order List gives them. The comparisons below expect
// that order to be sorted.
std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    platform::FileSystem::Real().List(folder, names);
    return names;
}

class DataManagerRecovery : public ::testing::Test {
protected:
    // The fixed time 2024-05-06 07:08:09 becomes the suffix 20240506070809. The override is
    // global, so TearDown has to lift it again for other tests.
    void SetUp() override { platform::DateTime::SetNowOverride(platform::DateTime(2024, 5, 6, 7, 8, 9)); }
    void TearDown() override { platform::DateTime::SetNowOverride(std::nullopt); }
};

TEST_F(DataManagerRecovery, EveryStartingStateEndsWithTheRightRecordAndFiles) {
    const std::string good = Encoded(Account({{"Money", "5"}}));
    const std::string backup = Encoded(Account({{"Money", "4"}}));
    // This file decodes without error, but its root is named Other. It shows that a readable file
    // still counts as damaged when it does not hold the requested key.
    const std::string otherRoot = Encoded([] {
        auto item = Account({{"Money", "5"}});
        item.mKey = "Other";
        return item;
    }());
    // The mark is intact and only the text after it is bad, as spaces are not part of Base64.
    const std::string damaged = "\xEF\xBB\xBFnot a save";
    const std::string aside = ".damaged-20240506070809";

    struct Case {
        const char* name;
        // No value means the file does not exist at the start, which is different from a damaged
        // one.
        std::optional<std::string> dat, bak;
        LoadOutcome outcome;
        const char* tree;
        std::vector<std::string> files;
    };
    // Backup and good record differ in Money, 4 against 5, so the tree shows which one was loaded.
    // Take the damaged file with a good backup: Account.dat is moved to its .damaged name, Money=4
    // is loaded from the backup, and Account.dat is written again from it, which leaves three
    // files. With both files damaged, both are moved aside and no Account.dat exists until the
    // next save.
    const Case cases[] = {
        {"good record",
         good,
         backup,
         LoadOutcome::Loaded,
         "Account{Money=5}",
         {"Account.dat", "Account.dat.bak"}},
        {"nothing yet", std::nullopt, std::nullopt, LoadOutcome::NewAccount, "", {}},
        {"damaged, good backup",
         damaged,
         backup,
         LoadOutcome::RecoveredFromBackup,
         "Account{Money=4}",
         {"Account.dat", "Account.dat" + aside, "Account.dat.bak"}},
        {"damaged, no backup",
         damaged,
         std::nullopt,
         LoadOutcome::DamagedStartedNew,
         "",
         {"Account.dat" + aside}},
        {"damaged, damaged backup",
         damaged,
         damaged,
         LoadOutcome::DamagedStartedNew,
         "",
         {"Account.dat" + aside, "Account.dat.bak" + aside}},
        {"missing, good backup",
         std::nullopt,
         backup,
         LoadOutcome::RecoveredFromBackup,
         "Account{Money=4}",
         {"Account.dat", "Account.dat.bak"}},
        {"missing, damaged backup",
         std::nullopt,
         damaged,
         LoadOutcome::DamagedStartedNew,
         "",
         {"Account.dat.bak" + aside}},
        {"another root is no record",
         otherRoot,
         std::nullopt,
         LoadOutcome::DamagedStartedNew,
         "",
         {"Account.dat" + aside}},
        {"another key is no record",
         Encoded(Account({{"Money", "5"}}), "OTHERKEY"),
         backup,
         LoadOutcome::RecoveredFromBackup,
         "Account{Money=4}",
         {"Account.dat", "Account.dat" + aside, "Account.dat.bak"}},
    };
    for (const auto& c : cases) {
        platform::testing::TempDir dir;
        const std::string save = dir / "Save";
        // The folder is created even when a case puts no file in it, so the "nothing yet" case
        // lists an empty folder, not a missing one.
        platform::FileSystem::Real().CreateDirectories(save);
        if (c.dat) WriteBytes(save + "/Account.dat", *c.dat);
        if (c.bak) WriteBytes(save + "/Account.dat.bak", *c.bak);

        auto store = MakeStore(save);
        EXPECT_EQ(store->LoadOrRecover("Account", "Account.dat"), c.outcome) << c.name;
        EXPECT_EQ(store->GetLoadOutcome(), c.outcome) << c.name;
        EXPECT_EQ(Dump(store->mData), c.tree) << c.name;
        // The table is const, so a copy is sorted. That lets a case list its files in any order.
        std::vector<std::string> files = c.files;
        std::sort(files.begin(), files.end());
        EXPECT_EQ(Names(save), files) << c.name;
        // What was there is kept byte for byte.
        if (c.dat && c.outcome != LoadOutcome::Loaded) {
            // A .dat file that was not loaded must turn up under its new name with its old
            // content. This also covers files that decode but have the wrong root or key.
            EXPECT_EQ(ReadBytes(save + "/Account.dat" + aside), *c.dat) << c.name;
        }
        // Recovery copies the backup and does not move it, so both files must hold the same bytes
        // afterwards and a second failure could still be recovered.
        if (c.outcome == LoadOutcome::RecoveredFromBackup) {
            EXPECT_EQ(ReadBytes(save + "/Account.dat"), backup) << c.name << ": the record is whole again";
            EXPECT_EQ(ReadBytes(save + "/Account.dat.bak"), backup) << c.name;
        }
    }
}

TEST_F(DataManagerRecovery, TheHubGetsOneShortNoticeOnlyWhenSomethingWasLost) {
    for (LoadOutcome quiet : {LoadOutcome::Loaded, LoadOutcome::NewAccount})
        EXPECT_EQ(DataManager::LoadNotice(quiet), "");
    for (LoadOutcome loud : {LoadOutcome::RecoveredFromBackup, LoadOutcome::DamagedStartedNew}) {
        EXPECT_FALSE(DataManager::LoadNotice(loud).empty());
        // The limit counts bytes, not characters, so text beyond ASCII uses it up faster.
        EXPECT_LT(DataManager::LoadNotice(loud).size(), 80u);
    }

    platform::testing::TempDir dir;
    WriteBytes(dir / "Save/Account.dat", "damaged");
    auto store = MakeStore(dir / "Save");
    EXPECT_EQ(store->TakeLoadNotice(), "") << "nothing before the boot loads";
    store->LoadOrRecover("Account", "Account.dat");
    // Taking the notice also clears it, so the next call returns an empty string although the
    // outcome was a loss.
    EXPECT_EQ(store->TakeLoadNotice(), DataManager::LoadNotice(LoadOutcome::DamagedStartedNew));
    EXPECT_EQ(store->TakeLoadNotice(), "") << "shown once";
}

TEST_F(DataManagerRecovery, DamagedFilesAreNeverWrittenOver) {
    platform::testing::TempDir dir;
    const std::string save = dir / "Save";
    // Damaged twice in the same second: both copies are kept under distinct names.
    for (int round = 0; round < 2; ++round) {
        // The first round has moved the file away, so this creates a new one. With the clock
        // frozen both rounds want the same name, and the second copy has to take the suffix -2.
        WriteBytes(save + "/Account.dat", "damaged " + std::to_string(round));
        auto store = MakeStore(save);
        ASSERT_EQ(store->LoadOrRecover("Account", "Account.dat"), LoadOutcome::DamagedStartedNew);
    }
    EXPECT_EQ(ReadBytes(save + "/Account.dat.damaged-20240506070809"), "damaged 0");
    EXPECT_EQ(ReadBytes(save + "/Account.dat.damaged-20240506070809-2"), "damaged 1");

    // A save over a file nobody loaded checks it first and moves it aside when it does not decode.
    WriteBytes(save + "/Account.dat", "damaged 2");
    // This store has not called LoadOrRecover, so the save itself is the first to look at the bad
    // file. The two earlier names are taken, so the copy gets -3.
    auto store = MakeStore(save);
    store->AddData("Account.Money", "1");
    ASSERT_EQ(store->SaveDataItem("Account", "Account.dat"), DataManager::SaveResult::Saved);
    EXPECT_EQ(ReadBytes(save + "/Account.dat.damaged-20240506070809-3"), "damaged 2");
    // The bad file went aside and not to .bak, where it would pose as a record to recover from.
    EXPECT_FALSE(platform::FileSystem::Real().Exists(save + "/Account.dat.bak"))
        << "a damaged file is no backup";
    auto reloaded = MakeStore(save);
    EXPECT_EQ(reloaded->LoadOrRecover("Account", "Account.dat"), LoadOutcome::Loaded);
    EXPECT_EQ(Dump(reloaded->mData), "Account{Money=1}");
}

TEST_F(DataManagerRecovery, ANewAccountAfterDamageSavesWithoutTouchingTheKeptFile) {
    platform::testing::TempDir dir;
    const std::string save = dir / "Save";
    WriteBytes(save + "/Account.dat", "damaged");
    auto store = MakeStore(save);
    ASSERT_EQ(store->LoadOrRecover("Account", "Account.dat"), LoadOutcome::DamagedStartedNew);
    // The damaged load left the tree empty, so the new account is merged in as a whole group
    // before the first save.
    store->AddDataItem(Account({{"Money", "0"}}), store->mData);
    ASSERT_EQ(store->SaveDataItem("Account", "Account.dat"), DataManager::SaveResult::Saved);
    // The first save found no Account.dat and so had nothing to back up. This second one turns the
    // Money=0 file into the .bak, which gives three files in total.
    store->AddData("Account.Money", "10");
    ASSERT_EQ(store->SaveDataItem("Account", "Account.dat"), DataManager::SaveResult::Saved);
    EXPECT_EQ(Names(save), (std::vector<std::string>{"Account.dat", "Account.dat.bak",
                                                     "Account.dat.damaged-20240506070809"}));
    EXPECT_EQ(ReadBytes(save + "/Account.dat.damaged-20240506070809"), "damaged");
}

}  // namespace
}  // namespace Vantor
