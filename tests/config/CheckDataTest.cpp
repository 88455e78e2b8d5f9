/*
 * Checks the shipped tables in three ways: as they are, with one defect planted at a time, and
 * against the balance rules. The first two go through CheckAllData, which takes a data root and
 * returns problem texts; the last loads tables with the converters and compares their rows.
 * Defects are planted in a temporary copy of the tables, so the source folder is only read. A
 * callback passed to CheckAllData stands in for the template lookup.
 */
#include "config/BuyConfig.h"
#include "config/CommonConfig.h"
#include "config/ConfigFixture.h"
#include "config/RobotConfig.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace Vantor {
namespace {

std::string ShippedRoot() {
    return std::string(QUIBBET_SOURCE_DIR) + "/data";
}

std::string Read(const std::string& path) {
    // Binary mode keeps the line ends as they are, so an edited table differs from the shipped one
    // only by its edit.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(CheckData, TheShippedTablesAreSound) {
    auto problems = ConfigManager::CheckAllData(ShippedRoot());
    std::string all;
    for (const auto& p : problems)
        all += p + "\n";
    EXPECT_TRUE(problems.empty()) << all;
}

TEST(CheckData, EveryDefectIsReportedWithItsPlace) {
    using Edit = std::function<std::string(std::string)>;
    // Changes the first match only. If the fragment is gone from the shipped table the test fails
    // here, rather than later with a puzzling list of problems.
    auto replace = [](std::string from, std::string to) -> Edit {
        return [from, to](std::string text) {
            auto at = text.find(from);
            EXPECT_NE(at, std::string::npos) << from;
            return at == std::string::npos ? text : text.replace(at, from.size(), to);
        };
    };
    // Cuts just behind the newline that ends line `count`: keep_lines(3) leaves three whole lines,
    // the last newline included.
    auto keep_lines = [](size_t count) -> Edit {
        return [count](std::string text) {
            size_t at = 0;
            for (size_t i = 0; i < count && at != std::string::npos; ++i)
                at = text.find('\n', at) + 1;
            return text.substr(0, at);
        };
    };
    struct Case {
        std::string file;
        Edit edit;  // empty: delete the file
        std::string problem;
    };
    const Case cases[] = {
        {"robot.csv", replace("105,Officer,5,2431,", "105,Officer,5,24x1,"),
         "tables/robot.csv:5: column 4 (mHp): \"24x1\" is not a number"},
        {"level_03.csv", nullptr, "tables/level_03.csv: the table file is missing or cannot be read"},
        {"level_02.csv", replace("7,Desert,Boss04,1,", "7,Desert,Boss04,one,"),
         "tables/level_02.csv:7: column 4 (mColor): \"one\" is not an integer"},
        {"level_six.csv", replace("205,30000,206,200\n", ""), "tables/level_six.csv: no row for team 205"},
        {"common.csv", replace("300,180,90,35", "300,90,180,35"),
         "tables/common.csv: line 6: arrow bounds must decrease (good, great, awesome, perfect)"},
        {"robot.csv", replace("707,Magic,7,", "708,Magic,7,"), "tables/robot.csv: no row for unit id 707"},
        {"buy.csv", keep_lines(10),
         "tables/buy.csv: needs a price row for each of the 37 grid slots that can be bought, has 10"},
        {"boss.csv", keep_lines(3), "tables/boss.csv: needs 7 entries (boss counters 1 to 7), has 3"},
        {"chapter.csv", replace("05,", "06,"), "tables/chapter.csv: no row for chapter 05"},
        {"level_04.csv", keep_lines(59), "tables/level_04.csv: needs at least 60 levels, has 59"},
        {"robot_percent.csv", keep_lines(6),
         "tables/robot_percent.csv: needs a draw weight for each of the 7 kinds that can be unlocked, has 6"},
    };
    for (const Case& c : cases) {
        // A new folder for each case keeps the defects from adding up.
        platform::testing::TempDir root;
        std::filesystem::copy(ShippedRoot() + "/tables", root / "tables",
                              std::filesystem::copy_options::recursive);
        const std::string path = root / ("tables/" + c.file);
        if (c.edit) {
            std::string text = c.edit(Read(path));
            std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        } else {
            std::filesystem::remove(path);
        }
        auto problems = ConfigManager::CheckAllData(root.path());
        // Searches the list instead of comparing it whole, since one defect may bring further
        // problems with it.
        EXPECT_NE(std::find(problems.begin(), problems.end(), c.problem), problems.end())
            << c.problem << "\n got " << problems.size()
            << " problems, first: " << (problems.empty() ? "" : problems[0]);
    }
}

TEST(CheckData, NamesThatResolveToNoTemplateAreReported) {
    std::vector<std::string> asked;
    auto problems = ConfigManager::CheckAllData(ShippedRoot(), [&](const std::string& path) {
        asked.push_back(path);
        return path != "Enemy/Wave03a" && path != "Stage/Snow";
    });
    // Five level tables of 60 levels, each level asking for a formation and a stage: 600 lookups,
    // with repeated names asked for again.
    EXPECT_EQ(asked.size(), 5u * 60u * 2u);
    EXPECT_NE(std::find(problems.begin(), problems.end(),
                        "tables/level_01.csv: level 13: \"Enemy/Wave03a\" names no template"),
              problems.end());
    EXPECT_NE(std::find(problems.begin(), problems.end(),
                        "tables/level_03.csv: level 1: \"Stage/Snow\" names no template"),
              problems.end());
    // A bad name is reported for each level that uses it, not once per name.
    EXPECT_EQ(std::count_if(problems.begin(), problems.end(),
                            [](const std::string& p) { return p.find("Stage/Snow") != std::string::npos; }),
              60);
}

// The balance rules the tables were written to.
TEST(CheckData, TheShippedTablesKeepTheirDesignRules) {
    // One manager collects the results of all three converters, so the checks below can read
    // units, prices and slots from the same object.
    ConfigManager c;
    const std::string folder = ShippedRoot() + "/tables";
    RobotConfig robots;
    BuyConfig prices;
    CommonConfig common;
    for (CSVConverter* converter : std::initializer_list<CSVConverter*>{&robots, &prices, &common})
        ASSERT_TRUE(converter->Convert(c, folder).empty());

    // A unit id is kind * 100 + level, so 305 is kind 3 at level 5. The inner loop ends at 6
    // because each level is compared with the next, up to 7.
    for (int kind = 1; kind <= 7; ++kind)
        for (int level = 1; level < 7; ++level) {
            const auto* low = c.GetRobotConfig(kind * 100 + level);
            const auto* high = c.GetRobotConfig(kind * 100 + level + 1);
            ASSERT_TRUE(low && high);
            // One team of the next level is worth at least the two teams merged into it.
            EXPECT_GE(high->mHp, 2 * low->mHp) << kind * 100 + level;
            // Hit points times damage must grow fourfold: from 100 and 20 (2000) the next level
            // needs a product of 8000, for example 200 and 40.
            EXPECT_GE(high->mHp * high->mDamage, 4 * low->mHp * low->mDamage) << kind * 100 + level;
        }
    for (size_t i = 1; i < c.mBuyCard.size(); ++i) {
        // Strictly rising: two equal prices in a row fail as well.
        EXPECT_GT(c.mBuyCard[i].mBuyGrid, c.mBuyCard[i - 1].mBuyGrid) << "team price of purchase " << i + 1;
        EXPECT_GT(c.mBuyCard[i].mButDi, c.mBuyCard[i - 1].mButDi) << "slot price of purchase " << i + 1;
    }
    EXPECT_LT(c.mBuyCard.back().mBuyGrid, ConfigManager::kTeamPricePastTable)
        << "the price past the table is no drop";

    // 40 slots, rows 1 to 5 of 8; the unlock order names every slot but the three open ones, nearest row
    // first.
    std::vector<int> all(c.mUnitUnLockOrder);
    // With the open slots added, the sorted list must equal the full grid. That rules out a
    // missing slot, a duplicate and a slot outside the grid in one comparison: 37 + 3 = 40.
    all.insert(all.end(), {103, 104, 105});
    std::sort(all.begin(), all.end());
    std::vector<int> grid;
    for (int row = 1; row <= 5; ++row)
        for (int col = 1; col <= 8; ++col)
            grid.push_back(row * 100 + col);
    EXPECT_EQ(all, grid);
    // Compares the rows only (106 / 100 is 1), so the order within a row is free here.
    EXPECT_TRUE(std::is_sorted(c.mUnitUnLockOrder.begin(), c.mUnitUnLockOrder.end(),
                               [](int a, int b) { return a / 100 < b / 100; }));
    // Within a row the order runs outwards from the middle: the open slots 103 to 105 are followed
    // by 106, 102, 107, 101 and 108, then row 2 starts at 204.
    EXPECT_EQ(std::vector<int>(c.mUnitUnLockOrder.begin(), c.mUnitUnLockOrder.begin() + 9),
              (std::vector<int>{106, 102, 107, 101, 108, 204, 205, 203, 206}));
}

}  // namespace
}  // namespace Vantor
