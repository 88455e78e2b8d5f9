#pragma once

#include "platform/audio/MixerDevice.h"
#include "platform/kernel/FrameSystem.h"
#include "platform/kernel/Ref.h"

#include <string>
#include <vector>

namespace platform {

class AudioSource;

/// Where the mixer sends its sound.
enum class AudioOutput {
    Dummy,   ///< SDL's silent dummy driver: headless runs, tests, machines without sound
    Device,  ///< the sound card, falling back to the dummy driver when none opens
};

/// Runs the sources' clocks once per frame and owns the mixer, which opens once, when the first source
/// plays. Joins the engine on first use.
class AudioSystem : public FrameSystem {
public:
    static AudioSystem& Get();

    /// Where sound goes from the next open: Dummy until the window asks for the Device. Changing it while
    /// open closes the mixer; playing sources carry on silently until played again.
    static void SetOutput(AudioOutput output);
    static AudioOutput output();
    /// Opens the mixer if it is not open (a failed attempt is not repeated until Close). True when open.
    static bool Open();
    /// Closes the mixer; the next Open tries again.
    static void Close();
    static bool IsOpen();
    /// The SDL audio driver in use ("dummy", "pulseaudio", ...), empty while closed.
    static std::string DriverName();
    /// The sound card would not open and the dummy driver took over.
    static bool FellBackToDummy();
    /// Mixer channels allocated so far (they grow with the number of sources sounding at once).
    static int MixerChannels();
    /// Sources playing or paused.
    static int ActiveSources();
    /// Silences every source that is playing (the app went to the background) or lets them sound again;
    /// sources keep their state and clocks.
    static void SetMuted(bool muted);
    static bool muted();

    void PreUpdate() override;
    void OnEngineReset() override;
    int Order() const override { return 300; }

private:
    friend class AudioSource;
    AudioSystem() = default;
    ~AudioSystem() override;
    /// A source started: keep its clock and give it a mixer channel.
    void Begin(AudioSource& source);
    int AcquireChannel();
    void ReleaseChannel(int channel);
    MixerDevice& device() { return mDevice; }

    MixerDevice mDevice;
    AudioOutput mOutput = AudioOutput::Dummy;
    bool mOpenTried = false;
    bool mMuted = false;
    std::vector<Ref<AudioSource>> mSources;
    std::vector<int> mFreeChannels;
};

}  // namespace platform
