/*
 * Checks that the key-value store keeps its data in prefs.json across instances and stays usable
 * when that file is damaged or cannot be written. Persistence is tested by opening a second Prefs
 * on the same folder, which can know a value only from disk. Damage is set up by writing the file
 * directly, and a failed write comes from FaultyFileSystem, which counts changing operations.
 */
#include "platform/storage/Prefs.h"

#include <gtest/gtest.h>

#include "platform/kernel/Log.h"
#include "platform/storage/FaultyFileSystem.h"
#include "platform/storage/TempDir.h"

namespace platform {
namespace {

TEST(Prefs, ValuesSurviveARestart) {
    testing::TempDir dir;
    {
        Prefs prefs(dir.path());
        prefs.SetInt("StartUp", 1);
        prefs.SetInt("T_CD", -42);
        prefs.SetString("GameTimeDate", "20240102");
        prefs.SetString("Empty", "");
        prefs.SetInt("Gone", 3);
        prefs.DeleteKey("Gone");
    }
    Prefs again(dir.path());
    EXPECT_EQ(again.GetInt("StartUp", 0), 1);
    EXPECT_EQ(again.GetInt("T_CD", 0), -42);
    EXPECT_EQ(again.GetString("GameTimeDate"), "20240102");
    // A key with a stored string counts as present whatever its text, unlike a deleted key.
    EXPECT_TRUE(again.HasKey("Empty"));
    EXPECT_FALSE(again.HasKey("Gone"));
    EXPECT_FALSE(FileSystem::Real().Exists(dir / "prefs.json.tmp"));
}

TEST(Prefs, DefaultsForMissingKeysAndForValuesOfTheOtherType) {
    testing::TempDir dir;
    Prefs prefs(dir.path());
    EXPECT_EQ(prefs.GetInt("none", 7), 7);
    EXPECT_EQ(prefs.GetString("none", "d"), "d");
    prefs.SetString("k", "text");
    EXPECT_EQ(prefs.GetInt("k", 5), 5);
    prefs.SetInt("k", 9);  // a key holds one value of either type
    EXPECT_EQ(prefs.GetString("k", "d"), "d");
    EXPECT_EQ(prefs.GetInt("k", 5), 9);
}

TEST(Prefs, CorruptOrOddFilesAreLoggedAndTreatedAsEmpty) {
    const char* cases[] = {"{not json", "[1,2]", "", "\xEF\xBB\xBF", "null"};
    for (const char* content : cases) {
        testing::TempDir dir;
        ASSERT_TRUE(FileSystem::Real().WriteFile(dir / "prefs.json", content));
        // The count is global and the constructor does the loading, so it has to be reset before
        // Prefs is built.
        Log::ResetErrorCount();
        Prefs prefs(dir.path());
        EXPECT_GE(Log::ErrorCount(), 1) << content;
        EXPECT_FALSE(prefs.HasKey("StartUp"));
        prefs.SetInt("StartUp", 1);  // the next change writes a sound file again
        // The first store is still alive here, so the second one sees the value only if SetInt has
        // already written it to disk.
        EXPECT_EQ(Prefs(dir.path()).GetInt("StartUp", 0), 1) << content;
    }
}

TEST(Prefs, UnusableEntriesAreSkippedAndTheRestKept) {
    testing::TempDir dir;
    ASSERT_TRUE(FileSystem::Real().WriteFile(
        dir / "prefs.json", R"({"a": 1, "big": 99999999999, "f": 1.5, "b": true, "s": "x", "n": null})"));
    Prefs prefs(dir.path());
    EXPECT_EQ(prefs.GetInt("a"), 1);
    EXPECT_EQ(prefs.GetString("s"), "x");
    // One entry is too large for a 32-bit int (the limit is 2147483647); the others are a
    // fraction, a boolean and a null, which are neither an int nor a string.
    for (const char* key : {"big", "f", "b", "n"})
        EXPECT_FALSE(prefs.HasKey(key)) << key;
}

TEST(Prefs, AFailedWriteKeepsTheValueInMemoryAndTheOldFile) {
    testing::TempDir dir;
    { Prefs(dir.path()).SetInt("StartUp", 1); }
    testing::FaultyFileSystem fs;
    Prefs prefs(dir.path(), fs);
    // The position is relative because opening the store may already have counted changes. With n
    // counted so far, the first change made by SetInt is n + 1 and the second, n + 2, fails after
    // leaving half its bytes behind. The old value survives on disk only because those bytes go to
    // another file than prefs.json.
    fs.FailAt(fs.changes() + 2);  // the temporary file's write
    Log::ResetErrorCount();
    prefs.SetInt("StartUp", 2);
    EXPECT_EQ(Log::ErrorCount(), 1);
    EXPECT_EQ(prefs.GetInt("StartUp"), 2);
    EXPECT_EQ(Prefs(dir.path()).GetInt("StartUp"), 1);
}

TEST(Prefs, TheSharedStoreIsTheOneLastOpened) {
    testing::TempDir dir;
    Prefs::Open(dir.path()).SetInt("StartUp", 1);
    // Shared takes no folder, so the value can come only from the store that Open set up.
    EXPECT_EQ(Prefs::Shared().GetInt("StartUp"), 1);
    EXPECT_EQ(Prefs::Open(dir.path()).GetInt("StartUp"), 1);
}

}  // namespace
}  // namespace platform
