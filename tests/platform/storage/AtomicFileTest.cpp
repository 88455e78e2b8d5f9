/*
 * Replaces files through an atomic-replace helper and checks what is left on disk when a step
 * fails or the power goes. The real file system covers the plain cases; a faulty one fails or
 * crashes at step k. Counting k up from 1 until the operation succeeds covers each step without
 * the tests knowing how many there are. Each round starts in a fresh folder, so nothing left by
 * one round can affect the next.
 */
#include "platform/storage/AtomicFile.h"

#include <gtest/gtest.h>

#include "platform/storage/FaultyFileSystem.h"
#include "platform/storage/TempDir.h"

namespace platform {
namespace {

std::string Read(const std::string& path) {
    std::string bytes;
    // A missing file reads as a marker that matches none of the contents used here, so a lost file
    // fails the comparison.
    return FileSystem::Real().ReadFile(path, bytes) ? bytes : "<missing>";
}

// Lists the whole folder, so a leftover temporary shows up whatever its name.
std::vector<std::string> Names(const testing::TempDir& dir) {
    std::vector<std::string> names;
    FileSystem::Real().List(dir.path(), names);
    return names;
}

TEST(AtomicFile, ReplaceCreatesAndReplacesLeavingNoTemporary) {
    testing::TempDir dir;
    ASSERT_TRUE(AtomicFile::Replace(FileSystem::Real(), dir / "f", "one"));
    ASSERT_TRUE(AtomicFile::Replace(FileSystem::Real(), dir / "f", "two"));
    EXPECT_EQ(Read(dir / "f"), "two");
    EXPECT_EQ(Names(dir), std::vector<std::string>{"f"});
}

TEST(AtomicFile, AFailureAtAnyStepLeavesTheOldFileAndNoTemporary) {
    // Has no upper limit of its own: it ends when k passes the last step and the replacement
    // succeeds.
    for (int k = 1;; ++k) {
        testing::TempDir dir;
        ASSERT_TRUE(FileSystem::Real().WriteFile(dir / "f", "old"));
        testing::FaultyFileSystem fs;
        fs.FailAt(k);
        const IoStatus status = AtomicFile::Replace(fs, dir / "f", "new");
        if (status) {
            EXPECT_EQ(Read(dir / "f"), "new");
            break;  // k is past the last step
        }
        // Only the final folder sync comes after the rename.
        const bool failedAfterRename = Read(dir / "f") == "new";
        EXPECT_EQ(Read(dir / "f"), failedAfterRename ? "new" : "old") << "k=" << k;
        EXPECT_EQ(Names(dir), std::vector<std::string>{"f"}) << "k=" << k;
        EXPECT_EQ(status.code, IoCode::NoSpace);
    }
}

TEST(AtomicFile, APowerCutAtAnyStepLeavesTheOldOrTheNewFileWhole) {
    bool finished = false;
    for (int k = 1; !finished; ++k) {
        // Crash before step k, then lose every possible suffix of the unsynced folder changes.
        for (int undone = 0;; ++undone) {
            testing::TempDir dir;
            ASSERT_TRUE(FileSystem::Real().WriteFile(dir / "f", "old"));
            testing::FaultyFileSystem fs;
            fs.CrashAt(k);
            const bool done = AtomicFile::Replace(fs, dir / "f", "new").ok();
            // Read before the power cut, this bounds the inner loop. With 2 unsynced changes,
            // undone runs through 0, 1 and 2.
            const int undoable = fs.unsyncedEntryChanges();
            fs.PowerCut(undone);
            const std::string after = Read(dir / "f");
            EXPECT_TRUE(after == "old" || after == "new")
                << "k=" << k << " undone=" << undone << ": " << after;
            if (done) {
                EXPECT_EQ(after, "new") << "a reported success must survive the power cut";
                // Ends the outer loop only after the inner one has tried the remaining undo
                // counts, so a reported success is tested against each of them.
                finished = true;
            }
            if (undone >= undoable) break;
        }
    }
}

TEST(AtomicFile, ReplaceKeepingBackupKeepsThePreviousVersion) {
    testing::TempDir dir;
    FileSystem& fs = FileSystem::Real();
    ASSERT_TRUE(AtomicFile::ReplaceKeepingBackup(fs, dir / "f", "one", dir / "f.bak"));
    EXPECT_FALSE(fs.Exists(dir / "f.bak"));  // nothing to keep yet
    ASSERT_TRUE(AtomicFile::ReplaceKeepingBackup(fs, dir / "f", "two", dir / "f.bak"));
    // Each replacement moves the backup on by one version: after the third, f holds three, the
    // backup holds two, and one is gone.
    ASSERT_TRUE(AtomicFile::ReplaceKeepingBackup(fs, dir / "f", "three", dir / "f.bak"));
    EXPECT_EQ(Read(dir / "f"), "three");
    EXPECT_EQ(Read(dir / "f.bak"), "two");
    EXPECT_EQ(Names(dir), (std::vector<std::string>{"f", "f.bak"}));
}

TEST(AtomicFile, ReplaceKeepingBackupFailingAtAnyStepKeepsTheOldVersionReachable) {
    for (int k = 1;; ++k) {
        testing::TempDir dir;
        FileSystem::Real().WriteFile(dir / "f", "old");
        FileSystem::Real().WriteFile(dir / "f.bak", "older");
        testing::FaultyFileSystem fs;
        fs.FailAt(k);
        if (AtomicFile::ReplaceKeepingBackup(fs, dir / "f", "new", dir / "f.bak")) {
            EXPECT_EQ(Read(dir / "f"), "new");
            EXPECT_EQ(Read(dir / "f.bak"), "old");
            break;
        }
        const std::string current = Read(dir / "f");
        // A missing file fails here too, so there must be no step at which f is absent.
        EXPECT_TRUE(current == "old" || current == "new") << "k=" << k << ": " << current;
        // If the new content is in place despite the failure, the backup must already hold the old
        // version. If f is still old, the backup may hold either version and is not checked.
        if (current == "new") {
            EXPECT_EQ(Read(dir / "f.bak"), "old");
        }
        EXPECT_FALSE(FileSystem::Real().Exists(AtomicFile::TemporaryPathFor(dir / "f"))) << "k=" << k;
    }
}

}  // namespace
}  // namespace platform
