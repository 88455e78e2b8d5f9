#pragma once

#include "battle/BattleTemplates.h"
#include "core/DataManager.h"
#include "core/GameLayers.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorControllerLoader.h"
#include "platform/kernel/Engine.h"
#include "platform/kernel/Paths.h"
#include "platform/kernel/Resources.h"
#include "platform/nav/NavTemplates.h"
#include "platform/physics/PhysicsTemplates.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>

namespace Vantor::testing {

/// An empty engine reading the shipped data folder, with the game's layers and the template builders of
/// physics, animators, navigation and the battle content; frames tick at 30 per second. Fixtures that put up
/// more of the game derive from it and call its SetUp first and its TearDown last.
class ContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Engine::Reset();
        platform::Resources::Clear();
        platform::AnimatorControllerLoader::Clear();
        mOldRoot = platform::Paths::DataRoot();
        platform::Paths::SetDataRoot(QUIBBET_SOURCE_DIR "/data");
        GameLayers::Define();
        platform::RegisterPhysicsTemplates();
        platform::RegisterAnimatorTemplates();
        platform::RegisterNavTemplates();
        BattleTemplates::Register();
    }
    void TearDown() override {
        platform::Engine::Reset();
        platform::Resources::Clear();
        platform::AnimatorControllerLoader::Clear();
        platform::Paths::SetDataRoot(mOldRoot);
    }

public:
    static void Frames(int n) {
        for (int i = 0; i < n; ++i)
            platform::Engine::Tick(1.0f / 30.0f);
    }
    static void Seconds(float s) { Frames(static_cast<int>(s * 30.0f + 0.5f)); }

    /// Adds a loaded "Account" record with these values (keys without the "Account." prefix, in order).
    static void AddRecord(DataManager& store,
                          std::initializer_list<std::pair<const char*, std::string>> values) {
        DataManager::DataItem group("Account", "", "");
        group.mIsDataGroup = true;
        for (const auto& [key, value] : values)
            group.mItemList.emplace_back(key, value, "");
        store.AddDataItem(std::move(group), store.mData);
    }

private:
    std::string mOldRoot;
};

}  // namespace Vantor::testing
