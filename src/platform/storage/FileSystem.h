#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class IoCode { Ok, NotFound, NoSpace, Failed };

/// Result of one file operation: `Ok`, or a code with a message naming the path and the reason.
struct IoStatus {
    IoCode code = IoCode::Ok;
    std::string message;

    bool ok() const { return code == IoCode::Ok; }
    explicit operator bool() const { return ok(); }

    static IoStatus Success() { return {}; }
    static IoStatus Fail(IoCode code, std::string message) { return {code, std::move(message)}; }
};

/// The file layer under everything that keeps the player's data. Paths are plain UTF-8 strings;
/// every call is synchronous. Tests substitute their own implementation to inject failures.
class FileSystem {
public:
    virtual ~FileSystem() = default;

    /// True when a file or folder exists at `path`.
    virtual bool Exists(const std::string& path) = 0;
    /// Creates `path` and its missing parents; Ok when it already exists as a folder.
    virtual IoStatus CreateDirectories(const std::string& path) = 0;
    /// Reads the whole file into `bytes` (cleared first); NotFound when there is no such file.
    virtual IoStatus ReadFile(const std::string& path, std::string& bytes) = 0;
    /// Creates or truncates `path` and writes `bytes`; not synced. A failure may leave a partial file.
    virtual IoStatus WriteFile(const std::string& path, std::string_view bytes) = 0;
    /// Flushes the file's data to the storage device.
    virtual IoStatus SyncFile(const std::string& path) = 0;
    /// Renames `from` to `to`, atomically replacing an existing `to`.
    virtual IoStatus Rename(const std::string& from, const std::string& to) = 0;
    /// Flushes a folder's entries (so renames and new names survive a power cut).
    virtual IoStatus SyncDirectory(const std::string& path) = 0;
    /// Removes one file; NotFound when it was not there.
    virtual IoStatus Remove(const std::string& path) = 0;
    /// Names (not paths) of the entries of a folder, sorted; NotFound for a missing folder.
    virtual IoStatus List(const std::string& path, std::vector<std::string>& names) = 0;

    /// The process's real file system (POSIX). Lives for the whole process.
    static FileSystem& Real();
    /// The folder part of `path` ("." when it has none).
    static std::string ParentOf(const std::string& path);
};

}  // namespace platform
