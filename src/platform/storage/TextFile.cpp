/*
 * Wraps whole-file reads and writes so that the byte-order mark is handled in one place.
 */
#include "platform/storage/TextFile.h"

namespace platform {

std::string_view TextFile::StripBom(std::string_view text) {
    // substr shortens to what is there, so texts under three bytes simply fail to match.
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
    return text;
}

std::string TextFile::Encode(std::string_view text, Bom bom) {
    std::string bytes;
    bytes.reserve(text.size() + kByteOrderMark.size());
    if (bom == Bom::With) bytes.append(kByteOrderMark);
    bytes.append(text);
    return bytes;
}

IoStatus TextFile::Read(const std::string& path, std::string& text, FileSystem& fs) {
    IoStatus status = fs.ReadFile(path, text);
    if (!status) {
        // A read that fails midway can leave partial bytes in `text`; callers get an empty string
        // instead.
        text.clear();
        return status;
    }
    if (StripBom(text).size() != text.size()) text.erase(0, kByteOrderMark.size());
    return status;
}

IoStatus TextFile::Write(const std::string& path, std::string_view text, Bom bom, FileSystem& fs) {
    return fs.WriteFile(path, Encode(text, bom));
}

}  // namespace platform
