#pragma once

#include "support/ContentFixture.h"

#include "battle/BattleSetupTemplates.h"
#include "battle/BattleTable.h"
#include "battle/ColorManager.h"
#include "battle/RobotBase.h"
#include "battle/RobotTeam.h"
#include "battle/TargetCandidates.h"
#include "config/ChapterConfig.h"
#include "config/ConfigManager.h"
#include "config/RobotConfig.h"
#include "core/AccountConfig.h"
#include "core/DataManager.h"
#include "grid/RobotTeamManager.h"
#include "platform/kernel/GameObject.h"
#include "platform/kernel/Random.h"
#include "platform/nav/NavMesh.h"
#include "platform/physics/Collider.h"
#include "presentation/EffectManager.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace Vantor::testing {

/// A battle ground for unit tests: the shipped data, a record in the save store, the unit stat and chapter
/// tables, the battle table (overall level 2, so player units are mortal), the colour registry, the effects
/// rig, a roster that lists the teams in battle, and the "Grass" stage with its "die" triggers and nav mesh.
/// Units come from the shipped templates and fight on real physics, navigation and animators.
class UnitTest : public ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        TargetCandidates::Clear();
        platform::Random::InitState(7);
        BattleSetupTemplates::Register();

        platform::GameObject* host = platform::GameObject::Create("Managers");
        mStore = &host->AddComponent<DataManager>();
        GivenRecord({{"CurrentChapter", "01"}});
        mConfig = &host->AddComponent<ConfigManager>();
        const std::string tables = platform::Paths::DataRoot() + "/tables";
        RobotConfig robots;
        ASSERT_TRUE(robots.Convert(*mConfig, tables).empty());
        ChapterConfig chapters;
        ASSERT_TRUE(chapters.Convert(*mConfig, tables).empty());
        mTable = &host->AddComponent<BattleTable>();
        mTable->mLevel = 2;
        host->AddComponent<ColorManager>();
        mRoster = &host->AddComponent<RobotTeamManager>();
        mEffects = &EffectManager::Create();

        platform::GameObject* stage = platform::Resources::Load("Stage/Grass");
        ASSERT_NE(stage, nullptr);
        platform::GameObject::Instantiate(*stage);
        Frames(1);
        ASSERT_TRUE(platform::NavMesh::IsBuilt());
    }
    void TearDown() override {
        ContentTest::TearDown();
        TargetCandidates::Clear();
    }

    /// Replaces the record with these values (keys without the "Account." prefix).
    void GivenRecord(std::initializer_list<std::pair<const char*, std::string>> values) {
        mStore->mData.clear();
        AddRecord(*mStore, values);
    }

    /// A player team from "Team/<id>" standing at `at`, listed by the roster as in battle.
    RobotTeam* PlayerTeam(int id, const platform::Vector3& at) {
        platform::GameObject* source = platform::Resources::Load("Team/" + std::to_string(id));
        EXPECT_NE(source, nullptr) << "Team/" << id;
        if (!source) return nullptr;
        platform::GameObject* go = platform::GameObject::Instantiate(*source);
        go->transform().SetPosition(at);
        RobotTeam* team = go->GetComponent<RobotTeam>();
        mRoster->mTeamInBattleList.emplace_back(team);
        return team;
    }

    /// An enemy team of units from "EnemyUnit/<name>", one per position (world), listed as in battle.
    RobotTeam* EnemyTeam(const std::string& name, const std::vector<platform::Vector3>& positions) {
        platform::GameObject* source = platform::Resources::Load("EnemyUnit/" + name);
        EXPECT_NE(source, nullptr) << "EnemyUnit/" << name;
        if (!source) return nullptr;
        platform::GameObject* go = platform::GameObject::Create("Enemy_" + name);
        go->SetLayer(GameLayers::AI);
        go->transform().SetPosition(positions.empty() ? platform::Vector3{} : positions.front());
        for (const platform::Vector3& p : positions) {
            platform::GameObject* unit = platform::GameObject::Instantiate(*source, &go->transform());
            unit->transform().SetPosition(p);
        }
        // The team gathers its units when it awakes, so it comes after them.
        RobotTeam* team = &go->AddComponent<RobotTeam>();
        team->mForceDirection = {0, 0, -1};
        mRoster->mEnemyTeamInBattleList.emplace_back(team);
        return team;
    }

    /// Makes the unit a free body as the separation does, its team's block out of the way.
    static void Loose(RobotBase* unit) {
        ASSERT_NE(unit, nullptr);
        if (RobotTeam* team = unit->mRobotTeam.get())
            if (platform::Collider* block = team->mCollider.get()) block->SetEnabled(false);
        unit->SeperateFromTeam({});
    }

    /// Starts every listed team of both sides as the launch does.
    void StartBattle(ArrowResult rating = ArrowResult::good) {
        mTable->mArrowResult = rating;
        for (auto list : {mRoster->mTeamInBattleList, mRoster->mEnemyTeamInBattleList})
            for (const auto& ref : list)
                if (RobotTeam* team = ref.get()) {
                    if (team->gameObject().layer() == GameLayers::Player) team->mArrowResult = rating;
                    team->StartBattle();
                }
    }

    /// Living units of every listed team of one side.
    int Living(bool player_side) const {
        int n = 0;
        for (const auto& ref : player_side ? mRoster->mTeamInBattleList : mRoster->mEnemyTeamInBattleList)
            if (const RobotTeam* team = ref.get()) n += team->LivingCount();
        return n;
    }

    DataManager* mStore = nullptr;
    ConfigManager* mConfig = nullptr;
    BattleTable* mTable = nullptr;
    RobotTeamManager* mRoster = nullptr;
    EffectManager* mEffects = nullptr;
};

}  // namespace Vantor::testing
