/*
 * Runs the save tool as a separate process and checks that it and the game can read each other's
 * files. The store writes a record, the tool decodes it to JSON on standard output, and the edited
 * JSON goes back through the tool into the file that a new store loads. A second test feeds the
 * tool bad input and checks exit codes and output. The tests exist only when the build defines the
 * path of the tool.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <memory>

#include "core/SaveFixture.h"

// The save tool works on the same files as the game, both ways.
namespace Vantor {
namespace {

using testing::Dump;
using testing::MakeStore;
using testing::ReadBytes;
using testing::WriteBytes;

#ifdef QUIBBET_SAVE_TOOL
// The status is the exit code, or -1 when the process did not exit normally. The text is standard
// output only, as the command discards the error stream.
struct ToolRun {
    int status;
    std::string out;
};

ToolRun Tool(const std::string& arguments) {
    const std::string command = std::string(QUIBBET_SAVE_TOOL) + " " + arguments + " 2>/dev/null";
    // The smart pointer closes the pipe if appending throws. On the normal path release() hands it
    // over first, so pclose runs once and its result can be read.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    std::string out;
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0)
        out.append(buffer, got);
    const int status = ::pclose(pipe.release());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

TEST(SaveTool, DecodesWhatTheGameWroteAndEncodesWhatTheGameLoads) {
    platform::testing::TempDir dir;
    auto store = MakeStore(dir / "Save");
    store->AddData("Account.Money", "42");
    store->AddData("Account.Level", "3");
    ASSERT_EQ(store->SaveDataItem("Account", "Account.dat"), DataManager::SaveResult::Saved);

    const ToolRun decoded = Tool("decode " + store->GetFilePath("Account.dat"));
    ASSERT_EQ(decoded.status, 0);
    // The tool prints the same JSON text as SaveArchive::ToJson and adds one line break.
    EXPECT_EQ(decoded.out, SaveArchive::ToJson(*store->getDataItemDeep("Account")) + "\n");

    std::string edited = decoded.out;
    // The quotes are part of the search, so the 4 characters "42" with quotes match the whole
    // value and not digits inside another one.
    edited.replace(edited.find("\"42\""), 4, "\"43\"");
    WriteBytes(dir / "edited.json", edited);
    // The output path is the existing save, so the tool must replace it. The new store then has to
    // see 43.
    ASSERT_EQ(Tool("encode " + (dir / "edited.json") + " " + (dir / "Save/Account.dat")).status, 0);
    auto reader = MakeStore(dir / "Save");
    ASSERT_EQ(reader->LoadOrRecover("Account", "Account.dat"), LoadOutcome::Loaded);
    EXPECT_EQ(Dump(reader->mData), "Account{Money=43,Level=3}");
}

TEST(SaveTool, ReportsBadInputWithoutWritingOrShowingTheKey) {
    platform::testing::TempDir dir;
    WriteBytes(dir / "bad.json", "{\"mKey\": 1}");
    WriteBytes(dir / "Account.dat", "not a save");
    // Input that can't be read, decoded or encoded ends in status 1, while a command without its
    // file argument ends in 106.
    const struct {
        std::string arguments;
        int status;
    } cases[] = {
        {"decode " + (dir / "Account.dat"), 1},
        {"decode " + (dir / "none.dat"), 1},
        {"encode " + (dir / "bad.json") + " " + (dir / "out.dat"), 1},
        {"--key SHORT decode " + (dir / "Account.dat"), 1},
        {"decode", 106},
    };
    for (const auto& c : cases) {
        const ToolRun run = Tool(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments;
        EXPECT_EQ(run.out.find(testing::kKey), std::string::npos) << c.arguments;
    }
    // The bad JSON must be rejected before the output is opened, so not even an empty file may
    // appear.
    EXPECT_FALSE(platform::FileSystem::Real().Exists(dir / "out.dat"));

    auto other = MakeStore(dir / "Save");
    other->SetCipherKey("OTHERKEY");
    other->AddData("Account.Money", "1");
    ASSERT_EQ(other->SaveDataItem("Account", "Account.dat"), DataManager::SaveResult::Saved);
    // The tool's default key does not fit this file, so decoding fails until --key is given. The
    // option is accepted after the command here and before it in the table above.
    EXPECT_EQ(Tool("decode " + other->GetFilePath("Account.dat")).status, 1);
    EXPECT_EQ(Tool("decode --key OTHERKEY " + other->GetFilePath("Account.dat")).status, 0);
}
#endif

}  // namespace
}  // namespace Vantor
