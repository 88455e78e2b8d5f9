#pragma once

#include "core/AccountConfig.h"
#include "core/DataManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/kernel/Engine.h"
#include "platform/kernel/GameObject.h"
#include "platform/kernel/Paths.h"
#include "platform/kernel/Settings.h"
#include "platform/storage/TempDir.h"
#include "presentation/AudioManager.h"
#include "presentation/AudioManagerLoader.h"
#include "presentation/AudioObject.h"

#include <gtest/gtest.h>

#include <string>

namespace Vantor::testing {

/// An engine with a save store over a temporary folder and the sound manager made by its loader, as the
/// loading scene makes it (mixer on the dummy driver).
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Engine::Reset();
        platform::AudioSystem::SetOutput(platform::AudioOutput::Dummy);
        mOldPersistent = platform::Paths::PersistentDataPath();
        platform::Paths::SetPersistentDataPath(mDir.path());
        platform::Settings::Set("save_cipher_key", "VANTOR01");
        mStore = &platform::GameObject::Create("DataManager")->AddComponent<DataManager>();
    }
    /// An empty engine again, with a new (empty) save store.
    void FreshEngine() {
        platform::Engine::Reset();
        mStore = &platform::GameObject::Create("DataManager")->AddComponent<DataManager>();
    }
    void TearDown() override {
        platform::Engine::Reset();
        platform::Paths::SetPersistentDataPath(mOldPersistent);
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i)
            platform::Engine::Tick(kFrame);
    }
    /// Puts a loader in the scene and runs the frame in which it makes the manager.
    AudioManager& LoadManager() {
        platform::GameObject::Create("AudioManagerLoader")->AddComponent<AudioManagerLoader>();
        Frames(1);
        EXPECT_TRUE(AudioManager::mInstance);
        return *AudioManager::mInstance;
    }
    /// A loaded record with both switches as given.
    void GivenSwitches(const std::string& bgm, const std::string& audio) {
        mStore->AddData(AccountConfig::kBGMOn, bgm);
        mStore->AddData(AccountConfig::kAudioOn, audio);
    }
    static int InUse(const AudioManager& m) {
        int n = 0;
        for (const auto& player : m.mAudioList)
            n += player && player->mIsInUse ? 1 : 0;
        return n;
    }
    static platform::AudioSource& Music(const AudioManager& m) { return *m.mBGMAudio; }

    static constexpr float kFrame = 1.0f / 30.0f;
    platform::testing::TempDir mDir;
    std::string mOldPersistent;
    DataManager* mStore = nullptr;
};

}  // namespace Vantor::testing
