#pragma once

#include <map>
#include <set>

#include "platform/storage/FileSystem.h"

namespace platform {

/// A file system held in memory, for fuzzing and tools that must not touch the disk. Folders must
/// exist before files are written into them, as on disk; syncs only check that the path exists.
class MemoryFileSystem final : public FileSystem {
public:
    MemoryFileSystem() { mFolders.insert({"/", "."}); }

    bool Exists(const std::string& path) override;
    IoStatus CreateDirectories(const std::string& path) override;
    IoStatus ReadFile(const std::string& path, std::string& bytes) override;
    IoStatus WriteFile(const std::string& path, std::string_view bytes) override;
    IoStatus SyncFile(const std::string& path) override;
    IoStatus Rename(const std::string& from, const std::string& to) override;
    IoStatus SyncDirectory(const std::string& path) override;
    IoStatus Remove(const std::string& path) override;
    IoStatus List(const std::string& path, std::vector<std::string>& names) override;

private:
    std::map<std::string, std::string> mFiles;
    std::set<std::string> mFolders;
};

}  // namespace platform
