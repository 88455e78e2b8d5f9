/*
 * Works out where saved and shipped data live. The persistent path and the data root are each
 * computed on first use and then cached, so later environment changes do not affect them and only
 * the setters do.
 */
#include "platform/kernel/Paths.h"

#include <cstdlib>
#include <filesystem>

#ifndef QUIBBET_DEFAULT_DATA_ROOT
#define QUIBBET_DEFAULT_DATA_ROOT "data"
#endif

namespace platform {
namespace {

std::string& Persistent() {
    static std::string path = Paths::DefaultPersistentDataPath();
    return path;
}

std::string FindDataRoot() {
    if (const char* env = std::getenv("QUIBBET_DATA_ROOT"); env && *env) return env;
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // Climbs from the executable's folder and stops before the filesystem root, whose parent
        // is itself. For /opt/q/bin/app it tries /opt/q/bin, /opt/q and /opt.
        for (std::filesystem::path dir = exe.parent_path(); !dir.empty() && dir != dir.root_path();
             dir = dir.parent_path()) {
            // The error_code overload does not throw, so a folder that can't be read just counts
            // as no match.
            if (std::filesystem::exists(dir / "data" / "settings.json", ec)) return (dir / "data").string();
        }
    }
    return QUIBBET_DEFAULT_DATA_ROOT;
}

std::string& Root() {
    static std::string path = FindDataRoot();
    return path;
}

}  // namespace

std::string Paths::DefaultPersistentDataPath() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/quibbet";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/quibbet";
    // Relative, so it depends on the working directory.
    return ".quibbet";
}

const std::string& Paths::PersistentDataPath() {
    return Persistent();
}
void Paths::SetPersistentDataPath(std::string path) {
    Persistent() = std::move(path);
}
const std::string& Paths::DataRoot() {
    return Root();
}
void Paths::SetDataRoot(std::string path) {
    Root() = std::move(path);
}

}  // namespace platform
