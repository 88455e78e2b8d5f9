/*
 * Supplies the one shared POSIX instance and finds parent folders purely from the path's text.
 */
#include "platform/storage/FileSystem.h"

#include "platform/storage/PosixFileSystem.h"

namespace platform {

FileSystem& FileSystem::Real() {
    static PosixFileSystem real;
    return real;
}

std::string FileSystem::ParentOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    // "/prefs.json" gives "/", not an empty string.
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

}  // namespace platform
