#pragma once

#include <string>

namespace platform {

/// Where things live on disk.
class Paths {
public:
    /// The persistent data folder (`--data-dir`; default $XDG_DATA_HOME/quibbet or ~/.local/share/quibbet).
    static const std::string& PersistentDataPath();
    static void SetPersistentDataPath(std::string path);
    /// The default persistent folder from the environment.
    static std::string DefaultPersistentDataPath();
    /// The shipped `data/` folder: $QUIBBET_DATA_ROOT, else found beside or above the executable,
    /// else the source tree's.
    static const std::string& DataRoot();
    static void SetDataRoot(std::string path);
};

}  // namespace platform
