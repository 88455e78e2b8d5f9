#pragma once

#include <string>
#include <string_view>

#include "platform/storage/FileSystem.h"

namespace platform {

/// UTF-8 text files. Readers accept a file with or without the UTF-8 byte-order mark.
class TextFile {
public:
    enum class Bom { Without, With };

    static constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

    /// Reads the whole file into `text`, dropping a leading byte-order mark. NotFound for a missing file.
    static IoStatus Read(const std::string& path, std::string& text, FileSystem& fs = FileSystem::Real());
    /// Creates or truncates the file and writes `text` (not synced, not atomic; see AtomicFile).
    static IoStatus Write(const std::string& path, std::string_view text, Bom bom = Bom::Without,
                          FileSystem& fs = FileSystem::Real());
    static bool Exists(const std::string& path, FileSystem& fs = FileSystem::Real()) {
        return fs.Exists(path);
    }
    static IoStatus CreateDirectory(const std::string& path, FileSystem& fs = FileSystem::Real()) {
        return fs.CreateDirectories(path);
    }

    /// `text` without a leading byte-order mark.
    static std::string_view StripBom(std::string_view text);
    /// `text` as file bytes, with the mark in front when asked.
    static std::string Encode(std::string_view text, Bom bom);
};

}  // namespace platform
