/*
 * Carries out the file-layer calls with POSIX functions, and with std::filesystem for creating and
 * listing folders. Failing calls hand their error number to FromErrno, which gives callers a code
 * to act on and a message to log. Open descriptors sit in an Fd, so early returns close them.
 * Writing does not sync: durable replacement needs WriteFile, SyncFile, Rename and SyncDirectory
 * in that order.
 */
#include "platform/storage/PosixFileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

#include <fmt/format.h>

namespace platform {
namespace {

// Takes the error by value, so a later close in ~Fd cannot change what is reported. ENOTDIR counts
// as NotFound because a file standing where a parent folder should be means the path cannot exist;
// an exhausted quota counts as NoSpace.
IoStatus FromErrno(int error, std::string_view what, const std::string& path) {
    IoCode code = IoCode::Failed;
    if (error == ENOENT || error == ENOTDIR) code = IoCode::NotFound;
    if (error == ENOSPC || error == EDQUOT) code = IoCode::NoSpace;
    return IoStatus::Fail(code, fmt::format("{} '{}': {}", what, path, std::strerror(error)));
}

// Closes on scope exit; close errors matter only after writing, where they are checked explicitly.
class Fd {
public:
    explicit Fd(int fd) : mFd(fd) {}
    ~Fd() {
        if (mFd >= 0) ::close(mFd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return mFd; }
    // Gives up ownership, so the caller can close the descriptor and check the result without the
    // destructor closing the same number again.
    int release() { return std::exchange(mFd, -1); }

private:
    int mFd;
};

// A signal can interrupt the open, which is then simply repeated. O_CLOEXEC keeps the descriptor
// out of programs started by exec; `mode` matters only with O_CREAT.
int OpenRetrying(const char* path, int flags, mode_t mode = 0) {
    int fd;
    do {
        fd = ::open(path, flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// fsync works on the file rather than on one descriptor, so a fresh read-only one also flushes
// data written earlier through another.
IoStatus SyncPath(const std::string& path, int flags, std::string_view what) {
    Fd fd(OpenRetrying(path.c_str(), flags));
    if (fd.get() < 0) return FromErrno(errno, what, path);
    if (::fsync(fd.get()) != 0) return FromErrno(errno, what, path);
    return IoStatus::Success();
}

}  // namespace

bool PosixFileSystem::Exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

IoStatus PosixFileSystem::CreateDirectories(const std::string& path) {
    std::error_code error;
    std::filesystem::create_directories(path, error);
    if (error) return FromErrno(error.value(), "create folder", path);
    // Confirms that a folder really stands at the path; is_directory also gives false when its own
    // lookup fails.
    if (!std::filesystem::is_directory(path, error))
        return IoStatus::Fail(IoCode::Failed, fmt::format("create folder '{}': a file is in the way", path));
    return IoStatus::Success();
}

IoStatus PosixFileSystem::ReadFile(const std::string& path, std::string& bytes) {
    bytes.clear();
    Fd fd(OpenRetrying(path.c_str(), O_RDONLY));
    if (fd.get() < 0) return FromErrno(errno, "open", path);
    char buffer[16384];
    // A read may return less than the buffer holds, so only 0 means the end. With full reads,
    // 40000 bytes arrive as 16384, 16384 and 7232, then 0.
    for (;;) {
        const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            return FromErrno(errno, "read", path);
        }
        if (got == 0) break;
        bytes.append(buffer, static_cast<size_t>(got));
    }
    return IoStatus::Success();
}

IoStatus PosixFileSystem::WriteFile(const std::string& path, std::string_view bytes) {
    Fd fd(OpenRetrying(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644));
    if (fd.get() < 0) return FromErrno(errno, "create", path);
    // write may accept only part of the data, so each pass continues from `done`. Empty input
    // skips the loop and leaves an empty file.
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::write(fd.get(), bytes.data() + done, bytes.size() - done);
        if (put < 0) {
            if (errno == EINTR) continue;
            return FromErrno(errno, "write", path);
        }
        done += static_cast<size_t>(put);
    }
    // Some file systems report a failed write-back only here.
    if (::close(fd.release()) != 0) return FromErrno(errno, "close", path);
    return IoStatus::Success();
}

IoStatus PosixFileSystem::SyncFile(const std::string& path) {
    return SyncPath(path, O_RDONLY, "sync");
}

IoStatus PosixFileSystem::Rename(const std::string& from, const std::string& to) {
    // The quotes inside the joined text complete those FromErrno adds, giving: rename 'a' to 'b'.
    if (::rename(from.c_str(), to.c_str()) != 0) return FromErrno(errno, "rename", from + "' to '" + to);
    return IoStatus::Success();
}

IoStatus PosixFileSystem::SyncDirectory(const std::string& path) {
    return SyncPath(path, O_RDONLY | O_DIRECTORY, "sync folder");
}

IoStatus PosixFileSystem::Remove(const std::string& path) {
    if (::unlink(path.c_str()) != 0) return FromErrno(errno, "remove", path);
    return IoStatus::Success();
}

IoStatus PosixFileSystem::List(const std::string& path, std::vector<std::string>& names) {
    names.clear();
    std::error_code error;
    std::filesystem::directory_iterator it(path, error);
    if (error) return FromErrno(error.value(), "list", path);
    for (; it != std::filesystem::directory_iterator(); it.increment(error)) {
        if (error) return FromErrno(error.value(), "list", path);
        names.push_back(it->path().filename().string());
    }
    // A failed increment turns the iterator into the end iterator, which leaves the loop, so the
    // error has to be checked again here.
    if (error) return FromErrno(error.value(), "list", path);
    std::sort(names.begin(), names.end());
    return IoStatus::Success();
}

}  // namespace platform
