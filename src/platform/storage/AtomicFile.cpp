#include "platform/storage/AtomicFile.h"

#include <utility>

namespace platform {

IoStatus AtomicFile::WriteTemporary(FileSystem& fs, const std::string& temp, std::string_view bytes) {
    if (IoStatus written = fs.WriteFile(temp, bytes); !written) return written;
    // Without this the rename can reach the disk before the data, leaving an empty file after a power cut.
    return fs.SyncFile(temp);
}

IoStatus AtomicFile::Discard(FileSystem& fs, const std::string& temp, IoStatus failure) {
    fs.Remove(temp);  // best effort: the failure being reported is the one that matters
    return failure;
}

IoStatus AtomicFile::Replace(FileSystem& fs, const std::string& path, std::string_view bytes) {
    const std::string temp = TemporaryPathFor(path);
    if (IoStatus written = WriteTemporary(fs, temp, bytes); !written) return Discard(fs, temp, written);
    if (IoStatus renamed = fs.Rename(temp, path); !renamed) return Discard(fs, temp, renamed);
    return fs.SyncDirectory(FileSystem::ParentOf(path));
}

IoStatus AtomicFile::ReplaceKeepingBackup(FileSystem& fs, const std::string& path, std::string_view bytes,
                                          const std::string& backup_path) {
    if (!fs.Exists(path)) return Replace(fs, path, bytes);
    const std::string temp = TemporaryPathFor(path);
    if (IoStatus written = WriteTemporary(fs, temp, bytes); !written) return Discard(fs, temp, written);
    if (IoStatus kept = fs.Rename(path, backup_path); !kept) return Discard(fs, temp, kept);
    if (IoStatus renamed = fs.Rename(temp, path); !renamed) {
        fs.Rename(backup_path, path);
        return Discard(fs, temp, renamed);
    }
    return fs.SyncDirectory(FileSystem::ParentOf(path));
}

}  // namespace platform
