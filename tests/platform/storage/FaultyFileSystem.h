#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/storage/FileSystem.h"

namespace platform::testing {

/// The real file system with faults injected at the k-th changing operation (write, sync, folder sync,
/// rename, remove, folder creation; counted from 1):
/// - FailAt(k): that one operation fails (a write leaves half its bytes behind, as a full disk does);
/// - CrashAt(k): the process "dies" just before it: it and every later change do nothing and fail.
/// After a crash, PowerCut(m) also loses what the disk had not been told to keep: the last m changes of
/// folder entries since the last folder sync are undone, then file data written since its last sync is lost.
class FaultyFileSystem final : public FileSystem {
public:
    explicit FaultyFileSystem(FileSystem& inner = FileSystem::Real()) : mInner(inner) {}

    void FailAt(int k) { mFailAt = k; }
    void CrashAt(int k) { mCrashAt = k; }
    /// Changing operations seen so far, including refused ones.
    int changes() const { return mChanges; }
    bool crashed() const { return mCrashed; }
    /// Folder-entry changes that a power cut now could still undo.
    int unsyncedEntryChanges() const { return static_cast<int>(mJournal.size()); }

    void PowerCut(int undo_entries) {
        for (int i = 0; i < undo_entries && !mJournal.empty(); ++i) {
            Undo(mJournal.back());
            mJournal.pop_back();
        }
        for (const auto& path : mDirty)
            if (mInner.Exists(path)) mInner.WriteFile(path, "");
        mDirty.clear();
        mJournal.clear();
    }

    bool Exists(const std::string& path) override { return mInner.Exists(path); }
    IoStatus ReadFile(const std::string& path, std::string& bytes) override {
        return mInner.ReadFile(path, bytes);
    }
    IoStatus List(const std::string& path, std::vector<std::string>& names) override {
        return mInner.List(path, names);
    }

    IoStatus CreateDirectories(const std::string& path) override {
        if (auto refused = Refuse("create folder", path)) return *refused;
        return mInner.CreateDirectories(path);
    }
    IoStatus WriteFile(const std::string& path, std::string_view bytes) override {
        const bool failing = mChanges + 1 == mFailAt;
        if (auto refused = Refuse("write", path)) {
            if (failing) Record(path, bytes.substr(0, bytes.size() / 2));
            return *refused;
        }
        return Record(path, bytes);
    }
    IoStatus SyncFile(const std::string& path) override {
        if (auto refused = Refuse("sync", path)) return *refused;
        IoStatus status = mInner.SyncFile(path);
        if (status) mDirty.erase(path);
        return status;
    }
    IoStatus Rename(const std::string& from, const std::string& to) override {
        if (auto refused = Refuse("rename", from)) return *refused;
        Entry entry{Entry::Kind::Rename, from, to, false, {}};
        entry.hadTarget = mInner.ReadFile(to, entry.oldBytes).ok();
        IoStatus status = mInner.Rename(from, to);
        if (!status) return status;
        mJournal.push_back(entry);
        if (mDirty.erase(from))
            mDirty.insert(to);
        else
            mDirty.erase(to);
        return status;
    }
    IoStatus SyncDirectory(const std::string& path) override {
        if (auto refused = Refuse("sync folder", path)) return *refused;
        IoStatus status = mInner.SyncDirectory(path);
        if (status) mJournal.clear();
        return status;
    }
    IoStatus Remove(const std::string& path) override {
        if (auto refused = Refuse("remove", path)) return *refused;
        Entry entry{Entry::Kind::Remove, path, {}, false, {}};
        entry.hadTarget = mInner.ReadFile(path, entry.oldBytes).ok();
        IoStatus status = mInner.Remove(path);
        if (status) {
            mJournal.push_back(entry);
            mDirty.erase(path);
        }
        return status;
    }

private:
    struct Entry {
        enum class Kind { Create, Rename, Remove } kind;
        std::string path;
        std::string to;
        bool hadTarget;
        std::string oldBytes;
    };

    std::optional<IoStatus> Refuse(const char* what, const std::string& path) {
        ++mChanges;
        if (mChanges == mCrashAt) mCrashed = true;
        if (mCrashed)
            return IoStatus::Fail(IoCode::Failed, std::string("crashed before ") + what + " " + path);
        if (mChanges == mFailAt)
            return IoStatus::Fail(IoCode::NoSpace, std::string("injected: ") + what + " " + path);
        return std::nullopt;
    }

    IoStatus Record(const std::string& path, std::string_view bytes) {
        const bool existed = mInner.Exists(path);
        IoStatus status = mInner.WriteFile(path, bytes);
        if (!existed && mInner.Exists(path)) mJournal.push_back({Entry::Kind::Create, path, {}, false, {}});
        mDirty.insert(path);
        return status;
    }

    void Undo(const Entry& entry) {
        switch (entry.kind) {
            case Entry::Kind::Create:
                mInner.Remove(entry.path);
                mDirty.erase(entry.path);
                break;
            case Entry::Kind::Rename:
                mInner.Rename(entry.to, entry.path);
                if (mDirty.erase(entry.to)) mDirty.insert(entry.path);
                if (entry.hadTarget) mInner.WriteFile(entry.to, entry.oldBytes);
                break;
            case Entry::Kind::Remove:
                if (entry.hadTarget) mInner.WriteFile(entry.path, entry.oldBytes);
                break;
        }
    }

    FileSystem& mInner;
    int mChanges = 0;
    int mFailAt = 0;
    int mCrashAt = 0;
    bool mCrashed = false;
    std::vector<Entry> mJournal;
    std::set<std::string> mDirty;
};

}  // namespace platform::testing
