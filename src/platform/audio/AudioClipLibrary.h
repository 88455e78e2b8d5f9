#pragma once

#include "platform/audio/AudioClip.h"

#include <string>
#include <vector>

namespace platform {

/// The process-wide set of named clips (the sound assets). Clips outlive engine resets; a clip added under a
/// name already taken replaces the old one for later lookups (sources keep what they hold).
class AudioClipLibrary {
public:
    /// Adds `clip` under its name; a null clip is ignored (and logged).
    static void Add(AudioClipPtr clip);
    /// The clip of that name, nullptr when none.
    static AudioClipPtr Find(const std::string& name);
    /// Every name, sorted.
    static std::vector<std::string> Names();
    /// Drops every clip (tests).
    static void Clear();
};

}  // namespace platform
