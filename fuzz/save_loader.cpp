// fuzz-link: game_core
//
// Arbitrary bytes through the save loader: Base64, DES, JSON, the item tree and the merge, then the
// recovery of a damaged record. The first byte picks how the rest is used:
//   bit 0 set: the rest is plain text, encrypted here with the real key, so inputs get past the cipher;
//   bit 1 set: the file is the backup and the record itself is missing.
// Whatever loads must save and load back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/DataManager.h"
#include "core/SaveArchive.h"
#include "platform/kernel/Log.h"
#include "platform/storage/MemoryFileSystem.h"
#include "platform/storage/TextFile.h"

namespace {

constexpr const char* kKey = "VANTOR01";
const std::string kFolder = "/data/Save";

void Configure(Vantor::DataManager& store, platform::FileSystem& fs) {
    store.SetSaveFolder(kFolder);
    store.SetCipherKey(kKey);
    store.SetFileSystem(fs);
}

std::string AccountJson(Vantor::DataManager& store) {
    const auto* account = store.getDataItemDeep("Account");
    return account ? Vantor::SaveArchive::ToJson(*account) : "";
}

void Check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::Log::SetEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t mode = data[0];
    const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);

    std::string bytes = rest;
    if (mode & 1) {
        std::string text;
        Check(Vantor::SaveArchive::Encrypt(kKey, rest, text) == Vantor::ArchiveStatus::Ok);
        bytes = platform::TextFile::Encode(text, platform::TextFile::Bom::With);
    }
    platform::MemoryFileSystem fs;
    fs.CreateDirectories(kFolder);
    fs.WriteFile(kFolder + ((mode & 2) ? "/Account.dat.bak" : "/Account.dat"), bytes);

    // The plain load merges whatever root the file holds into a store that already has a record.
    {
        Vantor::DataManager store;
        Configure(store, fs);
        store.AddData("Account.Money", "5");
        store.LoadDataItem("Account", (mode & 2) ? "Account.dat.bak" : "Account.dat");
    }

    Vantor::DataManager store;
    Configure(store, fs);
    store.AddData("Account.Money", "5");
    store.AddData("Account.Level", "1");
    store.LoadOrRecover("Account", "Account.dat");
    Check(store.SaveDataItem("Account", "Account.dat") == Vantor::DataManager::SaveResult::Saved);

    Vantor::DataManager again;
    Configure(again, fs);
    Check(again.LoadOrRecover("Account", "Account.dat") == Vantor::LoadOutcome::Loaded);
    Check(AccountJson(again) == AccountJson(store));
    return 0;
}
