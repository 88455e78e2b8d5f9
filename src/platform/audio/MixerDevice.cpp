/*
 * Wraps SDL_mixer: opens the output, falls back to the dummy driver if the card fails, and plays
 * clips on numbered channels. Play() gets its data from ChunkFor(), which caches one Chunk per
 * clip id, so repeated plays of a clip share one. A cached Chunk also holds its clip, and is
 * dropped only when a new clip needs a chunk or the mixer closes. While the output is silent no
 * chunk is made at all.
 */
#include "platform/audio/MixerDevice.h"

#include "platform/kernel/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform {
namespace {

constexpr int kRate = 44100;
constexpr int kOutputChannels = 1;
constexpr int kBufferFrames = 1024;

int MixerVolume(float volume) {
    // SDL_mixer's scale ends at 128, so 0.5 becomes 64.
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

struct MixerDevice::Chunk {
    // Held while the chunk exists: a chunk made in place plays straight from the clip's samples.
    AudioClipPtr clip;
    Mix_Chunk* chunk = nullptr;
    // This body runs before the members are destroyed, so the clip's samples still exist while
    // SDL_mixer lets go of the chunk. For a chunk made in place, Mix_FreeChunk leaves the sample
    // memory to the clip.
    ~Chunk() {
        if (chunk) Mix_FreeChunk(chunk);
    }
};

MixerDevice::MixerDevice() = default;

MixerDevice::~MixerDevice() {
    Close();
}

bool MixerDevice::TryOpen(const char* forced_driver) {
    if (forced_driver) {
        // The environment's SDL_AUDIODRIVER wins over a normal hint; this one must win over it.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, forced_driver, SDL_HINT_OVERRIDE);
    } else {
        // Clears a driver forced by an earlier dummy open, which would otherwise keep the sound
        // card from being chosen.
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning("Audio: SDL audio did not start ({})", SDL_GetError());
        return false;
    }
    // No format changes allowed: SDL converts for the card, and the mix stays in the clips' own format.
    if (Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, kOutputChannels, kBufferFrames, nullptr, 0) != 0) {
        Log::Warning("Audio: the mixer did not open on '{}' ({})",
                     SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?", Mix_GetError());
        // Undoes the SDL_InitSubSystem above, so that a failed try leaves no count behind and the
        // next try can start with another driver.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

bool MixerDevice::Open(bool dummy) {
    if (mOpen) return true;
    mFellBack = false;
    bool opened = TryOpen(dummy ? "dummy" : nullptr);
    if (!opened && !dummy) {
        Log::Warning("Audio: no sound device; playing silently on the dummy driver");
        opened = TryOpen("dummy");
        mFellBack = opened;
    }
    if (!opened) {
        Log::Error("Audio: no output at all; sounds keep their state but make no sound");
        return false;
    }
    mOpen = true;
    const char* driver = SDL_GetCurrentAudioDriver();
    mDriver = driver ? driver : "";
    // An argument of -1 changes nothing and returns the current number of channels.
    mChannels = Mix_AllocateChannels(-1);
    if (Mix_QuerySpec(&mRate, &mFormat, &mOutputChannels) == 0)
        Log::Warning("Audio: the mixer's format is unknown ({}); every clip will be converted",
                     Mix_GetError());
    Log::Info("Audio: mixer open on '{}' with {} channels{}", mDriver, mChannels, silent() ? ", silent" : "");
    return true;
}

void MixerDevice::Close() {
    // Makes a second call harmless, such as the destructor's after an explicit close. Below,
    // playback halts before the chunks are freed, and the chunks go before the mixer that made
    // them.
    if (!mOpen) return;
    Mix_HaltChannel(-1);
    mChunks.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    mOpen = false;
    mDriver.clear();
    mRate = 0;
    mFormat = 0;
    mOutputChannels = 0;
    mChannels = 0;
}

void MixerDevice::AllocateChannels(int count) {
    // The channel count only grows; a smaller request is ignored, so numbers already handed out
    // stay valid.
    if (!mOpen || count <= mChannels) return;
    mChannels = Mix_AllocateChannels(count);
}

void MixerDevice::DropUnusedChunks() {
    std::erase_if(mChunks, [this](const auto& entry) {
        const Chunk& c = *entry.second;
        // A count above 1 means something besides this cache still holds the clip and may play it
        // again.
        if (c.clip.use_count() > 1) return false;
        // A clip nobody else holds may still be sounding, and its chunk has to stay until it ends.
        // Mix_GetChunk can return the last chunk of a channel that has finished, hence the
        // Mix_Playing test as well.
        for (int channel = 0; channel < mChannels; ++channel)
            if (c.chunk && Mix_Playing(channel) && Mix_GetChunk(channel) == c.chunk) return false;
        return true;
    });
}

MixerDevice::Chunk* MixerDevice::ChunkFor(const AudioClipPtr& clip) {
    // Keyed by id and not by name, so a clip that replaces another of the same name gets its own
    // chunk.
    if (auto it = mChunks.find(clip->id()); it != mChunks.end()) return it->second.get();
    DropUnusedChunks();
    auto chunk = std::make_unique<Chunk>();
    chunk->clip = clip;
    // The samples can be used in place only if rate, channel count and byte order all match, for
    // example 44100 Hz mono on a little-endian machine. Anything else goes through SDL_mixer's
    // loader, which makes a converted copy.
    const bool native =
        clip->frequency() == mRate && clip->channels() == mOutputChannels && mFormat == AUDIO_S16LSB;
    if (native) {
        // The clip's samples are already what the mixer mixes: no copy. SDL_mixer only reads them.
        const std::span<const uint8_t> pcm = clip->pcm();
        chunk->chunk = Mix_QuickLoad_RAW(const_cast<uint8_t*>(pcm.data()), static_cast<Uint32>(pcm.size()));
    } else {
        const std::vector<uint8_t>& wav = clip->wav();
        // The final 1 tells SDL_mixer to close the memory stream itself, even on failure.
        chunk->chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
    }
    // A failed chunk is cached too, with a null pointer, so later plays find it and give up
    // without converting or logging again.
    if (!chunk->chunk) Log::Error("Audio: clip '{}' does not convert ({})", clip->name(), Mix_GetError());
    Chunk* raw = chunk.get();
    mChunks.emplace(clip->id(), std::move(chunk));
    return raw;
}

void MixerDevice::Play(int channel, const AudioClipPtr& clip, bool loop, float volume) {
    // Leaving before ChunkFor() means a silent output never reads the clip, so a deferred clip is
    // not rendered.
    if (!Valid(channel) || !clip || silent()) return;
    Chunk* chunk = ChunkFor(clip);
    if (!chunk->chunk) return;
    // Set before the start, so that the first samples do not sound at the volume left by the
    // channel's last user.
    Mix_Volume(channel, MixerVolume(volume));
    // -1 repeats until the channel is halted, and 0 plays once.
    if (Mix_PlayChannel(channel, chunk->chunk, loop ? -1 : 0) < 0)
        Log::Warning("Audio: clip '{}' did not start on channel {} ({})", clip->name(), channel,
                     Mix_GetError());
}

void MixerDevice::Halt(int channel) {
    if (Valid(channel)) Mix_HaltChannel(channel);
}

void MixerDevice::Pause(int channel) {
    if (Valid(channel)) Mix_Pause(channel);
}

void MixerDevice::Resume(int channel) {
    if (Valid(channel)) Mix_Resume(channel);
}

void MixerDevice::SetVolume(int channel, float volume) {
    if (Valid(channel)) Mix_Volume(channel, MixerVolume(volume));
}

bool MixerDevice::Playing(int channel) const {
    // A paused channel still counts as playing in SDL_mixer. On a silent output the answer is
    // false.
    return Valid(channel) && !silent() && Mix_Playing(channel) != 0;
}

}  // namespace platform
