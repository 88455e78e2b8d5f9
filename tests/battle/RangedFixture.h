#pragma once

#include "BattleFixture.h"

#include "battle/ArcherArrow.h"
#include "battle/BattleTable.h"
#include "battle/RobotArcher.h"
#include "platform/kernel/Time.h"
#include "platform/render/ParticleEmitter.h"
#include "presentation/EffectManager.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

/// The battle fixture with the battle table (an ordinary level), the effects rig and helpers that put
/// units of the shipped templates where a case needs them.
class RangedTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        mTable = &platform::GameObject::Create("BattleTable")->AddComponent<Vantor::BattleTable>();
        mTable->mLevel = 5;
        mEffects = &Vantor::EffectManager::Create();
    }

    /// An enemy team (layer "AI") of units made from "EnemyUnit/<name>" templates at the given places.
    static Vantor::RobotTeam& EnemyTeam(const std::vector<std::pair<std::string, platform::Vector3>>& units) {
        platform::GameObject* go = platform::GameObject::Create("EnemyTeam");
        go->SetLayer(Vantor::GameLayers::AI);
        Vantor::RobotTeam& team = go->AddComponent<Vantor::RobotTeam>();
        for (const auto& [name, at] : units)
            AddEnemy(team, name, at);
        return team;
    }
    /// One more unit of "EnemyUnit/<name>" in `team`.
    static Vantor::RobotBase& AddEnemy(Vantor::RobotTeam& team, const std::string& name,
                                       const platform::Vector3& at) {
        platform::GameObject* source = platform::Resources::Load("EnemyUnit/" + name);
        EXPECT_NE(source, nullptr) << name;
        platform::GameObject* go = platform::GameObject::Instantiate(*source, &team.transform());
        go->transform().SetPosition(at);
        Vantor::RobotBase* unit = go->GetComponent<Vantor::RobotBase>();
        team.mRobotList.emplace_back(unit);
        return *unit;
    }
    /// A player team from "Team/<id>" whose first units stand at `places` (the others keep their spots).
    static Vantor::RobotTeam& PlayerTeam(int id, const std::vector<platform::Vector3>& places) {
        Vantor::RobotTeam* team = SpawnTeam(id);
        const std::vector<Vantor::RobotBase*> units = team->Units();
        for (size_t i = 0; i < places.size() && i < units.size(); ++i)
            units[i]->transform().SetPosition(places[i]);
        return *team;
    }
    static void Oppose(Vantor::RobotTeam& a, Vantor::RobotTeam& b) {
        a.mEnemyTeamList = {&b};
        b.mEnemyTeamList = {&a};
    }
    /// Stops a unit's own clock and animation events, so that only the calls of a case act.
    static void Freeze(Vantor::RobotBase& unit) {
        unit.SetEnabled(false);
        if (platform::Animator* animator = unit.mMeshAnimator.get()) animator->SetEnabled(false);
    }
    static float Now() { return static_cast<float>(platform::Time::time()); }

    template <class T>
    static std::vector<T*> Flying(const std::vector<platform::Ref<T>>& pool) {
        std::vector<T*> out;
        for (const auto& p : pool)
            if (p && p->mIsInUse) out.push_back(p.get());
        return out;
    }
    /// Runs frames until nothing of `pool` flies any more (at most `seconds`).
    template <class T>
    static void UntilLanded(const std::vector<platform::Ref<T>>& pool, float seconds = 10.0f) {
        for (int i = 0; i < static_cast<int>(seconds * 30) && !Flying(pool).empty(); ++i)
            Frames(1);
        EXPECT_TRUE(Flying(pool).empty());
    }
    /// Total plays of the melee sparks.
    int MeleePlays() const {
        int n = 0;
        for (const auto& e : mEffects->mMeleeParticle)
            n += e->playCount();
        return n;
    }
    /// The cosine between the unit's facing and the direction to `point` in the ground plane.
    static float FacingCos(const Vantor::RobotBase& unit, const platform::Vector3& point) {
        platform::Vector3 d = point - unit.transform().position();
        d.y = 0;
        platform::Vector3 f = unit.transform().forward();
        f.y = 0;
        return platform::Vector3::Dot(d.normalized(), f.normalized());
    }

    Vantor::BattleTable* mTable = nullptr;
    Vantor::EffectManager* mEffects = nullptr;
};
