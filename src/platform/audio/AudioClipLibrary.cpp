/*
 * Keeps one process-wide map from clip name to shared clip, which the static methods read and
 * change. The map has no lock, so calls that change it must not overlap with others.
 */
#include "platform/audio/AudioClipLibrary.h"

#include "platform/kernel/Log.h"

#include <map>

namespace platform {
namespace {

// Built on the first call, so code that runs during static initialisation can already add clips.
// The map's key order is what makes Names() sorted.
std::map<std::string, AudioClipPtr>& Clips() {
    static std::map<std::string, AudioClipPtr> clips;
    return clips;
}

}  // namespace

void AudioClipLibrary::Add(AudioClipPtr clip) {
    if (!clip) {
        Log::Error("AudioClipLibrary.Add: no clip");
        return;
    }
    const std::string name = clip->name();
    Clips()[name] = std::move(clip);
}

AudioClipPtr AudioClipLibrary::Find(const std::string& name) {
    auto it = Clips().find(name);
    return it == Clips().end() ? nullptr : it->second;
}

std::vector<std::string> AudioClipLibrary::Names() {
    std::vector<std::string> names;
    for (const auto& [name, clip] : Clips())
        names.push_back(name);
    return names;
}

void AudioClipLibrary::Clear() {
    Clips().clear();
}

}  // namespace platform
