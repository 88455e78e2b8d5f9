#include <gtest/gtest.h>

#include "core/SaveFixture.h"
#include "platform/storage/FaultyFileSystem.h"

// A save interrupted at any step, by a crash, a power cut or a full disk, must leave the previous record
// or the new one loadable at the next start, never neither.
namespace Vantor {
namespace {

using platform::testing::FaultyFileSystem;
using testing::Dump;
using testing::MakeStore;

// Saves Money = 1, 2, ... up to `saves` with the real file system.
void SaveHistory(const std::string& save, int saves) {
    auto store = MakeStore(save);
    for (int money = 1; money <= saves; ++money) {
        store->AddData("Account.Money", std::to_string(money));
        store->AddData("Account.Level", "7");
        ASSERT_EQ(store->SaveDataItem("Account", "Account.dat"), DataManager::SaveResult::Saved);
    }
}

// The record the next start finds, as "Money=N" (or "" when it starts a new account).
std::string Reboot(const std::string& save, LoadOutcome& outcome) {
    auto store = MakeStore(save);
    outcome = store->LoadOrRecover("Account", "Account.dat");
    const auto* money = store->getDataItemDeep("Account.Money");
    return money ? "Money=" + money->mValue : "";
}

TEST(DataManagerCrash, ACrashOrPowerCutAtAnyStepLeavesTheOldOrTheNewRecord) {
    for (int history : {0, 1, 2}) {  // no file yet; a file; a file and its backup
        const std::string before = history ? "Money=" + std::to_string(history) : "";
        const std::string after = "Money=" + std::to_string(history + 1);
        bool finished = false;
        for (int k = 1; !finished; ++k) {
            for (int undone = 0;; ++undone) {
                platform::testing::TempDir dir;
                const std::string save = dir / "Save";
                SaveHistory(save, history);

                FaultyFileSystem fs;
                auto store = MakeStore(save, fs);
                if (history) {
                    ASSERT_EQ(store->LoadOrRecover("Account", "Account.dat"), LoadOutcome::Loaded);
                }
                fs.CrashAt(fs.changes() + k);
                store->AddData("Account.Money", std::to_string(history + 1));
                store->AddData("Account.Level", "7");
                const bool saved =
                    store->SaveDataItem("Account", "Account.dat") == DataManager::SaveResult::Saved;
                const int undoable = fs.unsyncedEntryChanges();
                fs.PowerCut(undone);

                LoadOutcome outcome;
                const std::string found = Reboot(save, outcome);
                const std::string where = "history=" + std::to_string(history) + " k=" + std::to_string(k) +
                                          " undone=" + std::to_string(undone);
                EXPECT_TRUE(found == before || found == after) << where << ": " << found;
                EXPECT_NE(outcome, LoadOutcome::DamagedStartedNew) << where;
                if (saved) {
                    EXPECT_EQ(found, after) << where << ": a reported save must survive";
                    finished = true;
                }
                if (undone >= undoable) break;
            }
        }
    }
}

TEST(DataManagerCrash, AFailedStepIsReportedAndLeavesMemoryAndTheOldRecord) {
    for (int k = 1;; ++k) {
        platform::testing::TempDir dir;
        const std::string save = dir / "Save";
        SaveHistory(save, 2);

        FaultyFileSystem fs;
        auto store = MakeStore(save, fs);
        ASSERT_EQ(store->LoadOrRecover("Account", "Account.dat"), LoadOutcome::Loaded);
        fs.FailAt(fs.changes() + k);
        store->AddData("Account.Money", "3");
        const std::string memory = Dump(store->mData);
        const auto result = store->SaveDataItem("Account", "Account.dat");
        EXPECT_EQ(Dump(store->mData), memory) << "k=" << k;

        LoadOutcome outcome;
        const std::string found = Reboot(save, outcome);
        if (result == DataManager::SaveResult::Saved) {
            EXPECT_EQ(found, "Money=3");
            break;  // k is past the last step
        }
        EXPECT_EQ(result, DataManager::SaveResult::Failed) << "k=" << k;
        EXPECT_TRUE(found == "Money=2" || found == "Money=3") << "k=" << k << ": " << found;
        EXPECT_FALSE(platform::FileSystem::Real().Exists(save + "/Account.dat.tmp")) << "k=" << k;

        // The next save, with the disk healthy again, goes through.
        store->AddData("Account.Money", "4");
        EXPECT_EQ(store->SaveDataItem("Account", "Account.dat"), DataManager::SaveResult::Saved) << "k=" << k;
        EXPECT_EQ(Reboot(save, outcome), "Money=4") << "k=" << k;
        EXPECT_EQ(outcome, LoadOutcome::Loaded) << "k=" << k;
    }
}

}  // namespace
}  // namespace Vantor
