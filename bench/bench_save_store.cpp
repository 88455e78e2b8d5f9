// What one save of the player's record costs: the encoding alone, a plain overwrite, an atomic
// replace, and the game's save (atomic replace that keeps the previous record as a backup).
// The record is realistic: the 19 keys of a new account, the 9 talents and a few later ones.
// Files go to $QUIBBET_BENCH_DIR, else a fresh folder under the system's temporary directory;
// fsync costs depend entirely on that device, so the folder is printed with the results.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

#include "core/DataManager.h"
#include "core/SaveArchive.h"
#include "platform/kernel/Log.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/FileSystem.h"

namespace {

using Vantor::DataManager;

class BenchFolder {
public:
    BenchFolder() {
        const char* chosen = std::getenv("QUIBBET_BENCH_DIR");
        std::string base = chosen && *chosen ? chosen : std::filesystem::temp_directory_path().string();
        std::string pattern = base + "/quibbet-bench-XXXXXX";
        if (::mkdtemp(pattern.data())) mPath = pattern;
        benchmark::AddCustomContext("save_folder", mPath);
    }
    ~BenchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(mPath, ignored);
    }
    const std::string& path() const { return mPath; }

private:
    std::string mPath;
};

const BenchFolder& Folder() {
    static BenchFolder folder;
    return folder;
}

void FillRecord(DataManager& store) {
    const char* values[][2] = {
        {"ID", "20240506070809aB3dE5fG7hJ9kL1mN2"},
        {"CreateTime", "20240506070809"},
        {"LaunchCount", "12"},
        {"BGMOn", "False"},
        {"AudioOn", "True"},
        {"VibrateOn", "True"},
        {"Money", "123456"},
        {"Level", "37"},
        {"BugTeamNumber", "41"},
        {"BugGridNumber", "6"},
        {"UnLockTeam", "101,201,301,401"},
        {"RobotTeamGrid", "102:104,101:105,303:101,402:102,205:103,"},
        {"ClaimTime", "20240510"},
        {"LastFreeVideoDate", "20240510111213"},
        {"CurrentChapter", "02"},
        {"Chapter01Level", "30"},
        {"Chapter02Level", "7"},
        {"TalentNumber", "14"},
        {"mTeamReplacementInt", "True"},
        {"mOfficeHpdLevel", "2"},
        {"mOfficeAttackLevel", "3"},
        {"mOfficeAttackCdLevel", "1"},
        {"ArcherHpLevel", "2"},
        {"ArcherAttackLevel", "2"},
        {"ArcherAttackCdLevel", "1"},
        {"ShopGoldLevel", "1"},
        {"GetGoldLevel", "1"},
        {"ArrowSpeedLevel", "1"},
        {"Roll_1_Number", "0"},
        {"SubLevel6LastTime", "20240509080000"},
    };
    for (const auto& [key, value] : values)
        store.AddData(std::string("Account.") + key, value);
}

std::unique_ptr<DataManager> MakeStore(const std::string& sub) {
    platform::Log::SetEnabled(false);
    auto store = std::make_unique<DataManager>();
    store->SetSaveFolder(Folder().path() + "/" + sub);
    store->SetCipherKey("VANTOR01");
    FillRecord(*store);
    return store;
}

void BM_EncodeRecord(benchmark::State& state) {
    auto store = MakeStore("encode");
    const auto& account = *store->getDataItemDeep("Account");
    std::string bytes;
    for (auto _ : state) {
        Vantor::SaveArchive::Encode("VANTOR01", account, bytes);
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["file_bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_EncodeRecord);

// Encodes and writes the record after each change of its money, through `write(fs, path, bytes)`.
template <typename Write>
void EncodeAndWriteEachChange(benchmark::State& state, const std::string& sub, Write write) {
    auto store = MakeStore(sub);
    auto& fs = platform::FileSystem::Real();
    fs.CreateDirectories(store->GetSaveFolder());
    const auto& account = *store->getDataItemDeep("Account");
    int money = 0;
    for (auto _ : state) {
        store->AddData("Account.Money", std::to_string(++money));
        std::string bytes;
        Vantor::SaveArchive::Encode("VANTOR01", account, bytes);
        write(fs, store->GetFilePath("Account.dat"), bytes);
    }
}

// The game's save (SaveDataItem) after each change of the record's money.
void SaveEachChange(benchmark::State& state, DataManager& store) {
    int money = 0;
    for (auto _ : state) {
        store.AddData("Account.Money", std::to_string(++money));
        if (store.SaveDataItem("Account", "Account.dat") != DataManager::SaveResult::Saved)
            state.SkipWithError("save failed");
    }
}

// The unprotected way: encode and overwrite in place (a crash mid-write loses the record).
void BM_SavePlainOverwrite(benchmark::State& state) {
    EncodeAndWriteEachChange(state, "plain",
                             [](platform::FileSystem& fs, const std::string& path, const std::string& bytes) {
                                 fs.WriteFile(path, bytes);
                             });
}
BENCHMARK(BM_SavePlainOverwrite)->UseRealTime();

// Atomic replace without a backup: temporary file, fsync, rename, folder fsync.
void BM_SaveAtomicReplace(benchmark::State& state) {
    EncodeAndWriteEachChange(state, "atomic",
                             [](platform::FileSystem& fs, const std::string& path, const std::string& bytes) {
                                 platform::AtomicFile::Replace(fs, path, bytes);
                             });
}
BENCHMARK(BM_SaveAtomicReplace)->UseRealTime();

// What the game does on every change: SaveDataItem("Account", "Account.dat").
void BM_SaveDataItem(benchmark::State& state) {
    auto store = MakeStore("game");
    SaveEachChange(state, *store);
}
BENCHMARK(BM_SaveDataItem)->UseRealTime();

// A battle win writes level, chapter level and money, each saved at once.
void BM_BattleWinThreeSaves(benchmark::State& state) {
    auto store = MakeStore("win");
    int level = 1;
    for (auto _ : state) {
        ++level;
        store->AddData("Account.Level", std::to_string(level));
        store->SaveDataItem("Account", "Account.dat");
        store->AddData("Account.Chapter02Level", std::to_string(level));
        store->SaveDataItem("Account", "Account.dat");
        store->AddData("Account.Money", std::to_string(level * 100));
        store->SaveDataItem("Account", "Account.dat");
    }
}
BENCHMARK(BM_BattleWinThreeSaves)->UseRealTime();

// A record late in the game: every one of the 40 slots bought and holding a team, every kind unlocked,
// the later chapters and the keys the game adds on the way.
void FillFullGrid(DataManager& store) {
    std::string grid;
    for (int row = 1; row <= 5; ++row)
        for (int column = 1; column <= 8; ++column) {
            const int team = (1 + (row * 8 + column) % 7) * 100 + 1 + (row + column) % 6;
            grid += std::to_string(team) + ":" + std::to_string(row * 100 + column) + ",";
        }
    const std::pair<const char*, std::string> values[] = {
        {"RobotTeamGrid", grid},
        {"UnLockTeam", "101,201,301,401,501,601,701,102,202,302,402,502,602,702,103,203,303,403,503,603"},
        {"BugGridNumber", "37"},
        {"Chapter03Level", "44"},
        {"Chapter04Level", "1"},
        {"Chapter05Level", "1"},
        {"Roll_23_Number", "2"},
        {"UnLockGrid", "True"},
        {"UnLockUnit", "True"},
        {"UnLockChapter", "True"},
        {"ChangeChapter", "True"},
        {"CourceShow", "True"},
        {"FirstMergeRobot", "True"},
        {"Upgrade6_105", "1"},
        {"Upgrade6_205", "1"},
        {"RateGame", "True"},
    };
    for (const auto& [key, value] : values)
        store.AddData(std::string("Account.") + key, value);
}

// The game's save (SaveDataItem) of that record.
void BM_SaveFullGridRecord(benchmark::State& state) {
    auto store = MakeStore("full");
    FillFullGrid(*store);
    SaveEachChange(state, *store);
    std::string bytes;
    Vantor::SaveArchive::Encode("VANTOR01", *store->getDataItemDeep("Account"), bytes);
    state.counters["file_bytes"] = static_cast<double>(bytes.size());
    state.counters["keys"] = static_cast<double>(store->getDataItemDeep("Account")->mItemList.size());
}
BENCHMARK(BM_SaveFullGridRecord)->UseRealTime();

void BM_LoadAtBoot(benchmark::State& state) {
    auto writer = MakeStore("boot");
    writer->SaveDataItem("Account", "Account.dat");
    for (auto _ : state) {
        DataManager store;
        store.SetSaveFolder(writer->GetSaveFolder());
        store.SetCipherKey("VANTOR01");
        benchmark::DoNotOptimize(store.LoadOrRecover("Account", "Account.dat"));
    }
}
BENCHMARK(BM_LoadAtBoot);

}  // namespace
