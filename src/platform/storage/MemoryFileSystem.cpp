/*
 * Emulates a disk with a map from path to contents and a set of folder paths. There is no tree:
 * parents and children are found by cutting path strings. WriteFile, Rename and CreateDirectories
 * each refuse a clash, so a path is never both a file and a folder.
 */
#include "platform/storage/MemoryFileSystem.h"

#include <algorithm>

namespace platform {
namespace {

IoStatus Missing(const char* what, const std::string& path) {
    return IoStatus::Fail(IoCode::NotFound, std::string(what) + " '" + path + "': no such file or folder");
}

// Turns "saves//" into "saves", but stops at one character so that "/" stays whole.
std::string Trimmed(std::string path) {
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

}  // namespace

bool MemoryFileSystem::Exists(const std::string& path) {
    const std::string p = Trimmed(path);
    return mFiles.count(p) != 0 || mFolders.count(p) != 0;
}

IoStatus MemoryFileSystem::CreateDirectories(const std::string& path) {
    const std::string p = Trimmed(path);
    if (mFiles.count(p))
        return IoStatus::Fail(IoCode::Failed, "create folder '" + p + "': a file is in the way");
    // All ancestors are checked before the first insert, so a refused call adds no folders. Both
    // loops stop at "." or "/", which the constructor has already added.
    for (std::string folder = ParentOf(p); folder != "." && folder != "/"; folder = ParentOf(folder))
        if (mFiles.count(folder)) return Missing("create folder", p);
    for (std::string folder = p; folder != "." && folder != "/"; folder = ParentOf(folder))
        mFolders.insert(folder);
    return IoStatus::Success();
}

IoStatus MemoryFileSystem::ReadFile(const std::string& path, std::string& bytes) {
    bytes.clear();
    auto found = mFiles.find(path);
    if (found == mFiles.end()) return Missing("open", path);
    bytes = found->second;
    return IoStatus::Success();
}

IoStatus MemoryFileSystem::WriteFile(const std::string& path, std::string_view bytes) {
    if (mFolders.count(path)) return IoStatus::Fail(IoCode::Failed, "create '" + path + "': is a folder");
    if (!mFolders.count(ParentOf(path))) return Missing("create", path);
    mFiles[path] = std::string(bytes);
    return IoStatus::Success();
}

IoStatus MemoryFileSystem::SyncFile(const std::string& path) {
    return mFiles.count(path) ? IoStatus::Success() : Missing("sync", path);
}

IoStatus MemoryFileSystem::Rename(const std::string& from, const std::string& to) {
    auto found = mFiles.find(from);
    if (found == mFiles.end() || !mFolders.count(ParentOf(to)) || mFolders.count(to))
        return Missing("rename", from);
    // The bytes are moved out first because erasing invalidates `found`. Erasing before inserting
    // also lets a rename onto the same path keep its contents.
    std::string bytes = std::move(found->second);
    mFiles.erase(found);
    mFiles[to] = std::move(bytes);
    return IoStatus::Success();
}

IoStatus MemoryFileSystem::SyncDirectory(const std::string& path) {
    return mFolders.count(Trimmed(path)) ? IoStatus::Success() : Missing("sync folder", path);
}

IoStatus MemoryFileSystem::Remove(const std::string& path) {
    return mFiles.erase(path) ? IoStatus::Success() : Missing("remove", path);
}

IoStatus MemoryFileSystem::List(const std::string& path, std::vector<std::string>& names) {
    names.clear();
    const std::string folder = Trimmed(path);
    if (!mFolders.count(folder)) return Missing("list", path);
    // Gives the bare name of a direct child and an empty string for anything else. For "saves",
    // "saves/a.json" gives "a.json", while "saves/old/b.json" is skipped because its parent is
    // "saves/old". The `entry == folder` test is needed because the parent of "/" is "/" itself.
    auto childName = [&](const std::string& entry) -> std::string {
        if (entry == folder || ParentOf(entry) != folder) return {};
        return entry.substr(folder == "/" ? 1 : folder.size() + 1);
    };
    for (const auto& [file, bytes] : mFiles)
        if (auto name = childName(file); !name.empty()) names.push_back(name);
    for (const auto& sub : mFolders)
        if (auto name = childName(sub); !name.empty()) names.push_back(name);
    // Files and folders were added as two separate runs, so they need one common sort.
    std::sort(names.begin(), names.end());
    return IoStatus::Success();
}

}  // namespace platform
