/*
 * Runs the configuration step of a process start against a temporary save folder and checks both
 * the account record it leaves on disk and the tables it loads. A start is simulated by
 * registering the converters and then converting all tables; a later start first resets the engine
 * and rebuilds the store and the manager over the same files. The clock is fixed because the new
 * record carries the date in several of its values.
 */
#include "config/ConfigFixture.h"
#include "platform/kernel/DateTime.h"
#include "platform/kernel/Random.h"

#include <filesystem>
#include <optional>
// libstdc++ 12's <regex> trips a false -Wmaybe-uninitialized under -O1 with sanitizers.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <regex>
#include <string>
#include <vector>

namespace Vantor {
namespace {

// The boot's configuration step over the shipped tables.
class ConfigBoot : public testing::ConfigTest {
protected:
    void SetUp() override {
        ConfigTest::SetUp();
        platform::DateTime::SetNowOverride(platform::DateTime(2024, 5, 6, 7, 8, 9));
        platform::Random::InitState(11);
    }
    void TearDown() override {
        // The override is static state outside the fixture, so it would reach later tests if it
        // stayed set.
        platform::DateTime::SetNowOverride(std::nullopt);
        ConfigTest::TearDown();
    }
    // The converters must be registered before the conversion runs. An empty result means that no
    // table reported a problem.
    std::vector<std::string> Boot() {
        mConfig->SetUpConverters();
        std::vector<std::string> problems;
        for (const TableProblem& p : mConfig->ConvertAll())
            problems.push_back(p.ToString());
        return problems;
    }
    /// A second process start: everything gone but the files.
    void Restart() {
        // The reset ends the life of the old objects, so all three fixture pointers are set again
        // before use.
        platform::Engine::Reset();
        mHost = platform::GameObject::Create("LoadGame");
        mStore = &mHost->AddComponent<DataManager>();
        mConfig = &mHost->AddComponent<ConfigManager>();
    }
};

TEST_F(ConfigBoot, FirstStartCreatesTheNineteenValuesThenTheNineTalents) {
    std::vector<std::pair<size_t, size_t>> progress;
    mConfig->SetUpConverters();
    auto problems =
        mConfig->ConvertAll([&](size_t done, size_t total) { progress.emplace_back(done, total); });
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(problems.empty()) << problems.front().ToString();
    EXPECT_EQ(progress.size(), 8u);
    EXPECT_EQ(progress.back(), std::make_pair(size_t{8}, size_t{8}));

    const std::string record = SavedRecord();
    const std::regex expected(
        "ID=20240506070809[0-9a-zA-Z]{16},CreateTime=20240506070809,LaunchCount=1,BGMOn=False,AudioOn=False,"
        "VibrateOn=True,Money=0,Level=1,BugTeamNumber=0,BugGridNumber=0,UnLockTeam=101,"
        "RobotTeamGrid=102:104,101:105,,ClaimTime=20240506,LastFreeVideoDate=20000101010101,CurrentChapter="
        "01,"
        "Chapter01Level=1,Chapter02Level=1,TalentNumber=0,mTeamReplacementInt=False,"
        "mOfficeHpdLevel=0,mOfficeAttackLevel=0,mOfficeAttackCdLevel=0,ArcherHpLevel=0,ArcherAttackLevel=0,"
        "ArcherAttackCdLevel=0,ShopGoldLevel=0,GetGoldLevel=0,ArrowSpeedLevel=0");
    // The whole record must match, so an extra, missing or reordered value fails. The team grid
    // value itself ends in a comma, which gives the double comma before ClaimTime.
    EXPECT_TRUE(std::regex_match(record, expected)) << record;
    // 14 digits of date and time plus 16 random characters.
    EXPECT_EQ(Value("ID").size(), 30u);
    EXPECT_EQ(mStore->GetLoadOutcome(), LoadOutcome::NewAccount);

    EXPECT_EQ(mConfig->mLevelConfig.size(), 60u);
    EXPECT_EQ(mConfig->mLevelConfig[0].mStageName, "Grass");
    EXPECT_EQ(mConfig->mUnitUnLockOrder.size(), 37u);
    EXPECT_EQ(mConfig->mPerfectAngle.size(), 4u);
    EXPECT_NE(mConfig->GetRobotConfig(707), nullptr);
}

TEST_F(ConfigBoot, SecondStartChangesNothing) {
    ASSERT_TRUE(Boot().empty());
    const std::string first = SavedRecord();
    Restart();
    ASSERT_TRUE(Boot().empty());
    // The text comparison covers the ID and LaunchCount too: neither changes on a second start.
    EXPECT_EQ(SavedRecord(), first);
    EXPECT_EQ(mStore->GetLoadOutcome(), LoadOutcome::Loaded);
}

TEST_F(ConfigBoot, TheLevelTableIsTheRecordsCurrentChapters) {
    struct Case {
        std::optional<std::string> chapter;
        const char* stage;
    };
    // A missing chapter, one outside the tables ("07") and one that is no number ("x") all fall
    // back to the stage of chapter 01.
    const Case cases[] = {{"02", "Desert"},        {"05", "City"},  {"01", "Grass"},
                          {std::nullopt, "Grass"}, {"07", "Grass"}, {"x", "Grass"}};
    for (const Case& c : cases) {
        Restart();
        // Without this the next case would start from the record saved by the case before.
        std::filesystem::remove_all(mDir.path() + "/Save");
        GivenRecord({{"ID", "x"}, {"Level", "130"}});
        if (c.chapter) AccountConfig::SetValue(AccountConfig::kCurrentChapter, *c.chapter);
        ASSERT_EQ(AccountConfig::SaveAccount(), DataManager::SaveResult::Saved);
        // The values now exist only on disk, so the boot has to load them from there.
        mStore->mData.clear();
        ASSERT_TRUE(Boot().empty());
        ASSERT_FALSE(mConfig->mLevelConfig.empty());
        EXPECT_EQ(mConfig->mLevelConfig[0].mStageName, c.stage) << c.chapter.value_or("<missing>");
        EXPECT_EQ(Value("Level"), "130") << "the boot keeps the loaded record";
    }
}

TEST_F(ConfigBoot, AMalformedShippedTableStopsTheBootWithFileLineAndField) {
    std::filesystem::create_directories(mDir.path() + "/data");
    // The defect goes into a copy, which leaves the shipped tables untouched. The fixture's
    // TearDown puts the data root back.
    std::filesystem::copy(mDataRoot + "/tables", mDir.path() + "/data/tables",
                          std::filesystem::copy_options::recursive);
    WriteTable("buy.csv", "100,200\n110,2x0\n");
    platform::Paths::SetDataRoot(mDir.path() + "/data");
    EXPECT_EQ(Boot(),
              (std::vector<std::string>{"tables/buy.csv:2: column 2 (mButDi): \"2x0\" is not an integer"}));
}

}  // namespace
}  // namespace Vantor
