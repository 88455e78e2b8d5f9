#pragma once

#include <string>
#include <string_view>

#include "platform/storage/FileSystem.h"

namespace platform {

/// Whole-file replacement that a crash, a power cut or a full disk cannot tear: the bytes go to a
/// temporary file beside the target, which is synced and then renamed over it, and the folder is
/// synced last.
class AtomicFile {
public:
    /// Replaces `path` with `bytes`. On a failure before the rename the old file is untouched and
    /// the temporary file removed; a failure of the final folder sync leaves the new file in place.
    static IoStatus Replace(FileSystem& fs, const std::string& path, std::string_view bytes);

    /// As `Replace`, but an existing `path` is first renamed to `backup_path` (replacing an older
    /// backup), so at every instant either `path` or `backup_path` holds a whole earlier version.
    /// When the final rename fails, the old file is moved back to `path`.
    static IoStatus ReplaceKeepingBackup(FileSystem& fs, const std::string& path, std::string_view bytes,
                                         const std::string& backup_path);

    /// The temporary file `Replace` uses for `path`.
    static std::string TemporaryPathFor(const std::string& path) { return path + ".tmp"; }

private:
    static IoStatus WriteTemporary(FileSystem& fs, const std::string& temp, std::string_view bytes);
    static IoStatus Discard(FileSystem& fs, const std::string& temp, IoStatus failure);
};

}  // namespace platform
