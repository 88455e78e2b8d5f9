#pragma once

namespace Vantor {

/// Registers the sound's console command ("audio") and the template builders of its scene components
/// ("AudioSoundPlay", "AudioBGMChange", "AudioManagerLoader").
class AudioModule {
public:
    static void Register();
};

}  // namespace Vantor
