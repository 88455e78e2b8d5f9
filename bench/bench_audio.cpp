// The game's sounds: installing the bank at start-up (writing the scores; nothing is rendered until a sound
// card plays a clip), rendering every clip as a sound card's first plays do, and one frame of the sound pool
// with many sounds at once (a brawl's hit ticks and a battle's landings), on the dummy driver.
#include "platform/audio/AudioClipLibrary.h"
#include "platform/audio/AudioSystem.h"
#include "platform/kernel/Engine.h"
#include "platform/kernel/GameObject.h"
#include "presentation/AudioManager.h"
#include "presentation/AudioManagerLoader.h"
#include "presentation/AudioSoundBank.h"

#include <benchmark/benchmark.h>

using namespace Vantor;

namespace {

void BM_InstallSoundBank(benchmark::State& state) {
    for (auto _ : state) {
        platform::AudioClipLibrary::Clear();
        AudioSoundBank::Install();
    }
}
BENCHMARK(BM_InstallSoundBank)->Unit(benchmark::kMillisecond);

void BM_RenderSoundBank(benchmark::State& state) {
    for (auto _ : state) {
        platform::AudioClipLibrary::Clear();
        size_t bytes = 0;
        for (const char* name : AudioSoundBank::kAllNames)
            bytes += AudioSoundBank::Clip(name)->pcm().size();
        benchmark::DoNotOptimize(bytes);
        state.counters["MB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
    }
}
BENCHMARK(BM_RenderSoundBank)->Unit(benchmark::kMillisecond);

void BM_SoundPoolFrame(benchmark::State& state) {
    platform::Engine::Reset();
    platform::AudioSystem::SetOutput(platform::AudioOutput::Dummy);
    platform::GameObject::Create("AudioManagerLoader")->AddComponent<AudioManagerLoader>();
    platform::Engine::Tick(1.0f / 30.0f);
    AudioManager& m = *AudioManager::mInstance;
    const auto sounds = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // Keep `sounds` players busy: each frame some finish and as many start.
        for (int i = 0; i < sounds / 30 + 1; ++i)
            m.PlayAudio(m.mRobotDown, {float(i % 8), 0, 0}, 1.0f);
        platform::Engine::Tick(1.0f / 30.0f);
    }
    state.counters["players"] = static_cast<double>(m.mAudioList.size());
    platform::Engine::Reset();
}
BENCHMARK(BM_SoundPoolFrame)->Arg(30)->Arg(300);

}  // namespace
