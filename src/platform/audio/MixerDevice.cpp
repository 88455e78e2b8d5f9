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
constexpr int kOutputChannels = 2;
constexpr int kBufferFrames = 1024;

int MixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

struct MixerDevice::Chunk {
    std::weak_ptr<const AudioClip> clip;
    Mix_Chunk* chunk = nullptr;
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
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning("Audio: SDL audio did not start ({})", SDL_GetError());
        return false;
    }
    if (Mix_OpenAudio(kRate, AUDIO_S16SYS, kOutputChannels, kBufferFrames) != 0) {
        Log::Warning("Audio: the mixer did not open on '{}' ({})",
                     SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?", Mix_GetError());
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
    mChannels = Mix_AllocateChannels(-1);
    Log::Info("Audio: mixer open on '{}' with {} channels", mDriver, mChannels);
    return true;
}

void MixerDevice::Close() {
    if (!mOpen) return;
    Mix_HaltChannel(-1);
    mChunks.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    mOpen = false;
    mDriver.clear();
    mChannels = 0;
}

void MixerDevice::AllocateChannels(int count) {
    if (!mOpen || count <= mChannels) return;
    mChannels = Mix_AllocateChannels(count);
}

MixerDevice::Chunk* MixerDevice::ChunkFor(const AudioClipPtr& clip) {
    if (auto it = mChunks.find(clip->id()); it != mChunks.end()) return it->second.get();
    // Clips nobody holds any more cannot be sounding: drop their converted copies.
    std::erase_if(mChunks, [](const auto& entry) { return entry.second->clip.expired(); });
    auto chunk = std::make_unique<Chunk>();
    chunk->clip = clip;
    const std::vector<uint8_t>& wav = clip->wav();
    chunk->chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
    if (!chunk->chunk) Log::Error("Audio: clip '{}' does not convert ({})", clip->name(), Mix_GetError());
    Chunk* raw = chunk.get();
    mChunks.emplace(clip->id(), std::move(chunk));
    return raw;
}

void MixerDevice::Play(int channel, const AudioClipPtr& clip, bool loop, float volume) {
    if (!Valid(channel) || !clip) return;
    Chunk* chunk = ChunkFor(clip);
    if (!chunk->chunk) return;
    Mix_Volume(channel, MixerVolume(volume));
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
    return Valid(channel) && Mix_Playing(channel) != 0;
}

}  // namespace platform
