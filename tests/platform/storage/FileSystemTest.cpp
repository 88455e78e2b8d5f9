/*
 * Pins down what callers may expect of file storage: real disk calls that report failures as
 * status codes, text files with an optional byte order mark, and an in-memory store that must
 * match the disk. The disk tests work in a temporary folder of their own and use ASSERT where
 * later steps depend on a call, EXPECT elsewhere. The comparison at the end runs one scripted
 * sequence of calls against both stores and compares the resulting strings, so a difference in any
 * recorded code, listing or content fails it.
 */
#include "platform/storage/FileSystem.h"

#include <gtest/gtest.h>

#include "platform/storage/TempDir.h"
#include "platform/storage/TextFile.h"

namespace platform {
namespace {

TEST(PosixFileSystem, WritesReadsRenamesListsAndRemoves) {
    testing::TempDir dir;
    FileSystem& fs = FileSystem::Real();
    ASSERT_TRUE(fs.CreateDirectories(dir / "a/b"));
    ASSERT_TRUE(fs.CreateDirectories(dir / "a/b"));  // already there is fine

    // The explicit length of 13 (6 letters, a zero byte, 0xFF, 5 more characters) keeps the zero
    // byte inside the string. Built from the literal alone, the string would stop after "binary"
    // and the test would no longer cover binary data.
    const std::string bytes("binary\0\xff data", 13);
    ASSERT_TRUE(fs.WriteFile(dir / "a/b/one", bytes));
    EXPECT_TRUE(fs.SyncFile(dir / "a/b/one"));
    std::string read;
    ASSERT_TRUE(fs.ReadFile(dir / "a/b/one", read));
    EXPECT_EQ(read, bytes);

    ASSERT_TRUE(fs.WriteFile(dir / "a/b/two", "second"));
    ASSERT_TRUE(fs.Rename(dir / "a/b/two", dir / "a/b/one"));  // replaces
    ASSERT_TRUE(fs.ReadFile(dir / "a/b/one", read));
    EXPECT_EQ(read, "second");
    EXPECT_FALSE(fs.Exists(dir / "a/b/two"));
    EXPECT_TRUE(fs.SyncDirectory(dir / "a/b"));

    ASSERT_TRUE(fs.WriteFile(dir / "a/b/0", ""));
    std::vector<std::string> names;
    ASSERT_TRUE(fs.List(dir / "a/b", names));
    // The listing is in name order, not creation order: "0" was written last yet comes first. It
    // holds bare names without the folder, and "two" is gone because the rename moved it.
    EXPECT_EQ(names, (std::vector<std::string>{"0", "one"}));

    EXPECT_TRUE(fs.Remove(dir / "a/b/0"));
    EXPECT_EQ(fs.Remove(dir / "a/b/0").code, IoCode::NotFound);
}

TEST(PosixFileSystem, FailuresAreStatusesNamingThePath) {
    testing::TempDir dir;
    FileSystem& fs = FileSystem::Real();
    // Starts non-empty so that the check below proves a failed read clears the caller's buffer
    // instead of leaving old content in it.
    std::string read = "junk";
    IoStatus missing = fs.ReadFile(dir / "none", read);
    EXPECT_EQ(missing.code, IoCode::NotFound);
    EXPECT_NE(missing.message.find(dir / "none"), std::string::npos);
    EXPECT_TRUE(read.empty());

    // Writing does not create missing parent folders; callers have to create them first.
    EXPECT_EQ(fs.WriteFile(dir / "no/such/folder/file", "x").code, IoCode::NotFound);
    EXPECT_FALSE(fs.Rename(dir / "none", dir / "other"));
    EXPECT_FALSE(fs.SyncFile(dir / "none"));
    std::vector<std::string> names;
    EXPECT_EQ(fs.List(dir / "none", names).code, IoCode::NotFound);

    ASSERT_TRUE(fs.WriteFile(dir / "file", "x"));
    // An existing folder counts as success, but a plain file in the way does not, whether it is
    // the last part of the path or a parent.
    EXPECT_FALSE(fs.CreateDirectories(dir / "file"));
    EXPECT_FALSE(fs.CreateDirectories(dir / "file/sub"));
}

// The two edge cases keep the result usable as a folder: a file directly under the root gives "/",
// and a bare name gives the current folder.
TEST(PosixFileSystem, ParentOfPaths) {
    EXPECT_EQ(FileSystem::ParentOf("/a/b/c.dat"), "/a/b");
    EXPECT_EQ(FileSystem::ParentOf("/c.dat"), "/");
    EXPECT_EQ(FileSystem::ParentOf("c.dat"), ".");
}

TEST(TextFile, ReadsWithOrWithoutByteOrderMarkAndWritesEither) {
    testing::TempDir dir;
    ASSERT_TRUE(TextFile::Write(dir / "with", "h\xC3\xA9llo", TextFile::Bom::With));
    ASSERT_TRUE(TextFile::Write(dir / "without", "h\xC3\xA9llo"));
    std::string raw;
    ASSERT_TRUE(FileSystem::Real().ReadFile(dir / "with", raw));
    // The mark is the three bytes EF BB BF, put in front of text that is otherwise stored
    // unchanged. Without the third argument to Write no mark is added.
    EXPECT_EQ(raw, "\xEF\xBB\xBFh\xC3\xA9llo");
    ASSERT_TRUE(FileSystem::Real().ReadFile(dir / "without", raw));
    EXPECT_EQ(raw, "h\xC3\xA9llo");

    for (const char* name : {"with", "without"}) {
        std::string text;
        ASSERT_TRUE(TextFile::Read(dir / name, text));
        EXPECT_EQ(text, "h\xC3\xA9llo") << name;
    }
    // Only the leading mark is dropped, and only once.
    ASSERT_TRUE(TextFile::Write(dir / "twice",
                                "\xEF\xBB\xBF"
                                "a",
                                TextFile::Bom::With));
    std::string text;
    ASSERT_TRUE(TextFile::Read(dir / "twice", text));
    // Write added a mark in front of the one already in the text, so the file starts with two and
    // Read removes one. The literal is split because "a" is a hex digit and would otherwise be
    // taken into the \xBF escape.
    EXPECT_EQ(text,
              "\xEF\xBB\xBF"
              "a");

    EXPECT_EQ(TextFile::Read(dir / "none", text).code, IoCode::NotFound);
    EXPECT_TRUE(TextFile::CreateDirectory(dir / "x/y"));
    EXPECT_TRUE(TextFile::Exists(dir / "x/y"));
}

}  // namespace
}  // namespace platform

#include "platform/storage/MemoryFileSystem.h"

namespace platform {
namespace {

// One sequence of calls; the transcript records every status code, listing and read.
std::string Transcript(FileSystem& fs, const std::string& root) {
    std::string out;
    // Records the numeric code but not the message: messages name the path, and the two stores run
    // under different roots, so messages could never match.
    auto note = [&](const IoStatus& status) { out += std::to_string(static_cast<int>(status.code)) + " "; };
    auto read = [&](const std::string& path) {
        // A fresh buffer for each read, so content from an earlier read cannot show up after a
        // failed one.
        std::string bytes;
        note(fs.ReadFile(path, bytes));
        out += "[" + bytes + "] ";
    };
    auto list = [&](const std::string& path) {
        std::vector<std::string> names;
        note(fs.List(path, names));
        for (const auto& n : names)
            out += n + ",";
        out += " ";
    };
    // Save does not exist yet, so this records the code for a write into a missing folder. It must
    // stay ahead of the folder creation below.
    note(fs.WriteFile(root + "/Save/a", "x"));
    // The trailing slash is deliberate input: both stores have to accept it and create Save and
    // sub in one call.
    note(fs.CreateDirectories(root + "/Save/sub/"));
    note(fs.WriteFile(root + "/Save/a", "one"));
    note(fs.WriteFile(root + "/Save/a", "two"));
    read(root + "/Save/a");
    note(fs.SyncFile(root + "/Save/a"));
    note(fs.SyncFile(root + "/Save/none"));
    note(fs.Rename(root + "/Save/a", root + "/Save/b"));
    // The source was just renamed away, so this records the code for a missing source.
    note(fs.Rename(root + "/Save/a", root + "/Save/c"));
    note(fs.WriteFile(root + "/Save/a", "three"));
    // The target b still holds "two"; the read after this shows whether the rename replaced it
    // with "three".
    note(fs.Rename(root + "/Save/a", root + "/Save/b"));
    read(root + "/Save/b");
    read(root + "/Save/a");
    list(root + "/Save");
    list(root + "/None");
    note(fs.SyncDirectory(root + "/Save"));
    note(fs.SyncDirectory(root + "/None"));
    // From here a file stands where a folder is needed, then a folder where a file is to be
    // written.
    note(fs.CreateDirectories(root + "/Save/b/c"));
    note(fs.WriteFile(root + "/Save/sub", "x"));
    note(fs.Remove(root + "/Save/b"));
    note(fs.Remove(root + "/Save/b"));
    out += fs.Exists(root + "/Save") ? "dir " : "- ";
    out += fs.Exists(root + "/Save/b") ? "b " : "- ";
    return out;
}

TEST(MemoryFileSystem, BehavesLikeTheRealOne) {
    testing::TempDir dir;
    MemoryFileSystem memory;
    // The temporary folder already exists on disk, so the memory store needs its root as well;
    // otherwise the two would start from different states.
    memory.CreateDirectories("/root");
    const std::string real = Transcript(FileSystem::Real(), dir.path());
    EXPECT_EQ(Transcript(memory, "/root"), real);
    // Equal transcripts could also come from two stores that fail alike. Finding "[three]" proves
    // that the real run got through its writes and the replacing rename.
    EXPECT_NE(real.find("[three]"), std::string::npos);
}

}  // namespace
}  // namespace platform
