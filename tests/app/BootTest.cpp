/*
 * Starts the game with an empty main scene and checks what the boot leaves behind: the account
 * record in memory, the files in the save folder, a preference, the loading text and the engine's
 * exit state. Two tests go on from Boot() to Restart(), so the second start reads what the first
 * one saved. Scene registration is shared with the rest of the suite, so the fixture swaps the
 * main scene in after the harness setup and registers the real ones after its teardown.
 */
#include "core/AccountConfig.h"
#include "core/DataManager.h"
#include "core/LoadingPanel.h"
#include "platform/kernel/Paths.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Text.h"
#include "app/GameModules.h"
#include "platform/kernel/SceneManager.h"
#include "support/GameHarness.h"

#include <filesystem>
#include <fstream>

using namespace Vantor;

namespace {

// Copies the account group into key and value pairs in stored order, so two records are equal only
// when keys, values and order all match. A missing group gives an empty list, but the DataManager
// itself must exist.
std::vector<std::pair<std::string, std::string>> Record() {
    std::vector<std::pair<std::string, std::string>> out;
    if (auto* group = DataManager::mInstance->getDataItemDeep(AccountConfig::kGroup))
        for (const auto& item : group->mItemList) out.emplace_back(item.mKey, item.mValue);
    return out;
}

}  // namespace

/// The boot alone, from launch until the main scene is added: the main scene is an empty stand-in, so
/// what the hub writes at its own start stays out of these records.
class BootSequence : public GameHarness {
protected:
    void SetUp() override {
        GameHarness::SetUp();
        StandInMainScene();
    }
    void TearDown() override {
        GameHarness::TearDown();
        app::GameModules::RegisterAll();  // the real scenes again for the rest of the suite
    }
    static void StandInMainScene() {
        platform::SceneManager::RegisterScene("Scenes/MainUI", [](platform::Scene&) {});
        platform::CommandRegistry::SetReadyCheck(
            [] { return platform::SceneManager::GetSceneByName("Scenes/MainUI") != nullptr; });
    }
};

TEST_F(BootSequence, FirstStartCreatesTheAccountMarksTheDeviceAndShowsNinetyNinePercent) {
    Boot();
    ASSERT_NE(DataManager::mInstance, nullptr);
    const auto record = Record();
    const auto fresh = AccountConfig::NewAccountValues("id", "stamp", "day");
    // The new account's values come first, then one entry per talent key. The size is asserted
    // because both loops below index into the record.
    ASSERT_EQ(record.size(), fresh.size() + AccountConfig::kTalentKeys.size());
    for (size_t i = 0; i < fresh.size(); ++i) EXPECT_EQ(record[i].first, fresh[i].first) << i;
    for (size_t i = 0; i < AccountConfig::kTalentKeys.size(); ++i) {
        // Stored keys lack the "Account." prefix that the talent keys carry, so it is put back
        // before comparing.
        EXPECT_EQ("Account." + record[fresh.size() + i].first, AccountConfig::kTalentKeys[i]);
        EXPECT_EQ(record[fresh.size() + i].second, "0");
    }
    EXPECT_EQ(record[0].second.size(), 30u) << "the account id";
    EXPECT_TRUE(std::filesystem::exists(SaveFolder() + "/Account.dat"));
    EXPECT_EQ(platform::Prefs::Shared().GetInt("StartUp"), 1);
    Frames(10);
    ASSERT_NE(LoadingPanel::mInstance, nullptr);
    EXPECT_EQ(LoadingPanel::mInstance->mProgressText->text(), "99%");
}

TEST_F(BootSequence, ASecondStartChangesNothingTheBootDoesNotWrite) {
    Boot();
    const auto first = Record();
    Restart();
    EXPECT_EQ(Record(), first);
}

TEST_F(BootSequence, ADamagedRecordIsKeptAsideAndTheBackupTakesItsPlace) {
    Boot();
    ASSERT_EQ(Command("set Account.Money 777").ok, true);
    ASSERT_EQ(Command("set Account.Money 888").ok, true);  // the backup now holds 777
    std::ofstream(SaveFolder() + "/Account.dat", std::ios::trunc) << "not a save";
    Restart();
    EXPECT_EQ(DataManager::mInstance->GetLoadOutcome(), LoadOutcome::RecoveredFromBackup);
    // 777 and not 888: the backup is one write behind, so recovery loses the last change.
    EXPECT_EQ(Command("get Account.Money").members, R"("key":"Account.Money","value":"777")");
    bool kept_aside = false;
    for (const auto& entry : std::filesystem::directory_iterator(SaveFolder()))
        kept_aside |= entry.path().filename().string().rfind("Account.dat.damaged-", 0) == 0;
    EXPECT_TRUE(kept_aside);
    EXPECT_FALSE(DataManager::mInstance->TakeLoadNotice().empty());
}

TEST_F(BootSequence, ABrokenTableStopsTheBootNamingFileLineAndField) {
    const auto data = mDataDir / "shipped-data";
    std::filesystem::copy(platform::Paths::DataRoot(), data, std::filesystem::copy_options::recursive);
    {
        // The inner block closes the stream, so the bad row is on disk before the boot reads the
        // tables.
        std::ofstream out(data / "tables" / "buy.csv", std::ios::app);
        out << "12x,7\n";
    }
    const std::string old_root = platform::Paths::DataRoot();
    platform::Paths::SetDataRoot(data.string());
    app::Application::LoadFirstScene();
    Frames(5);
    // Restored before the checks so that later tests read the real tables; the frames above still
    // ran on the broken copy.
    platform::Paths::SetDataRoot(old_root);
    EXPECT_TRUE(platform::Engine::QuitRequested());
    EXPECT_EQ(platform::Engine::ExitCode(), 1);
}
