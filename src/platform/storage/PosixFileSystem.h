#pragma once

#include "platform/storage/FileSystem.h"

namespace platform {

/// The real file system through POSIX calls; stateless, so one instance serves every caller.
class PosixFileSystem final : public FileSystem {
public:
    bool Exists(const std::string& path) override;
    IoStatus CreateDirectories(const std::string& path) override;
    IoStatus ReadFile(const std::string& path, std::string& bytes) override;
    IoStatus WriteFile(const std::string& path, std::string_view bytes) override;
    IoStatus SyncFile(const std::string& path) override;
    IoStatus Rename(const std::string& from, const std::string& to) override;
    IoStatus SyncDirectory(const std::string& path) override;
    IoStatus Remove(const std::string& path) override;
    IoStatus List(const std::string& path, std::vector<std::string>& names) override;
};

}  // namespace platform
