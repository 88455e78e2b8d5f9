#pragma once

#include "battle/BattleTemplates.h"
#include "battle/RobotBase.h"
#include "battle/RobotTeam.h"
#include "core/GameLayers.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorControllerLoader.h"
#include "platform/kernel/Engine.h"
#include "platform/kernel/GameObject.h"
#include "platform/kernel/Paths.h"
#include "platform/kernel/Resources.h"
#include "platform/nav/NavTemplates.h"
#include "platform/physics/PhysicsTemplates.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

/// An empty engine with the game's layers and every template builder the team files use, reading the
/// shipped data folder.
class BattleTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Engine::Reset();
        platform::Resources::Clear();
        platform::AnimatorControllerLoader::Clear();
        mOldRoot = platform::Paths::DataRoot();
        platform::Paths::SetDataRoot(QUIBBET_SOURCE_DIR "/data");
        Vantor::GameLayers::Define();
        platform::RegisterPhysicsTemplates();
        platform::RegisterAnimatorTemplates();
        platform::RegisterNavTemplates();
        Vantor::BattleTemplates::Register();
    }
    void TearDown() override {
        platform::Engine::Reset();
        platform::Resources::Clear();
        platform::AnimatorControllerLoader::Clear();
        platform::Paths::SetDataRoot(mOldRoot);
    }

    static void Frames(int n) {
        for (int i = 0; i < n; ++i)
            platform::Engine::Tick(1.0f / 30.0f);
    }

    /// A new team from the shipped template "Team/<id>"; nullptr (test failed) when it does not load.
    static Vantor::RobotTeam* SpawnTeam(int id) {
        platform::GameObject* t = platform::Resources::Load("Team/" + std::to_string(id));
        EXPECT_NE(t, nullptr) << "Team/" << id;
        if (!t) return nullptr;
        platform::GameObject* go = platform::GameObject::Instantiate(*t);
        return go->GetComponent<Vantor::RobotTeam>();
    }

    std::string mOldRoot;
};
