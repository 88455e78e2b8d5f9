#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace platform::testing {

/// A fresh folder under the system's temporary directory, removed with everything in it at scope end.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quibbet-test-XXXXXX").string();
        if (::mkdtemp(pattern.data())) mPath = pattern;
    }
    ~TempDir() {
        std::error_code ignored;
        if (!mPath.empty()) std::filesystem::remove_all(mPath, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return mPath; }
    std::string operator/(const std::string& name) const { return mPath + "/" + name; }

private:
    std::string mPath;
};

}  // namespace platform::testing
