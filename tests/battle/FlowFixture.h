#pragma once

#include "BattleFixture.h"

#include "battle/RobotTeam.h"
#include "core/GameLayers.h"
#include "grid/RobotTeamManager.h"
#include "platform/kernel/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"

#include <string>
#include <vector>

namespace Vantor::testing {

/// What the spy units were asked to do, in order: "<team>.<unit> <call>".
inline std::vector<std::string>& Journal() {
    static std::vector<std::string> lines;
    return lines;
}

/// A unit that writes the team's calls into the journal. Its target search takes the first living unit of
/// the list it is handed; its start notes how the team's block stood at that moment.
class SpyUnit : public LinkFreeComponentT<SpyUnit, RobotBase> {
public:
    std::string mTag;

    void BattleStart() override {
        const RobotTeam* team = mRobotTeam.get();
        const platform::Rigidbody* block = team ? team->mRigidbody.get() : nullptr;
        Note(std::string("start") + (block && !block->isKinematic() ? " dynamic" : ""));
    }
    void SeperateFromTeam(const platform::Vector3& velocity) override {
        Note("separate");
        RobotBase::SeperateFromTeam(velocity);
    }
    void FindAttckTarget(const std::vector<platform::Ref<RobotTeam>>& teams,
                         bool is_allow_the_same) override {
        Note(is_allow_the_same ? "find+" : "find-");
        if (mIsDead) return;
        for (const auto& ref : teams) {
            const RobotTeam* team = ref.get();
            if (!team) continue;
            for (RobotBase* unit : team->Units())
                if (unit->IsLiving()) {
                    mAttackTarget = unit;
                    return;
                }
        }
    }

private:
    void Note(const std::string& call) { Journal().push_back(mTag + " " + call); }
};

/// The battle fixture with a roster and teams of spy units built in code.
class FlowTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        Journal().clear();
        mRoster = &platform::GameObject::Create("Roster")->AddComponent<RobotTeamManager>();
    }

    /// A team on `layer` at `position` with a block body ("robot_root", kinematic, no gravity) and `count`
    /// spy units of `kind`, registered with the roster on its side. Unit tags are "<name>.<index>".
    RobotTeam* MakeTeam(const std::string& name, int layer, int count,
                        RobotUnitType kind = RobotUnitType::Officer,
                        platform::Vector3 position = platform::Vector3::zero()) {
        platform::GameObject* go = platform::GameObject::Create(name);
        go->SetLayer(layer);
        go->transform().SetPosition(position);
        platform::GameObject* root = platform::GameObject::Create("robot_root", &go->transform());
        root->SetLayer(GameLayers::Block);
        auto& body = root->AddComponent<platform::Rigidbody>();
        body.SetIsKinematic(true);
        body.SetUseGravity(false);
        root->AddComponent<platform::BoxCollider>().SetSize({1.4f, 0.9f, 1.4f});
        for (int i = 0; i < count; ++i) {
            platform::GameObject* u =
                platform::GameObject::Create("Unit" + std::to_string(i), &go->transform());
            u->SetLayer(layer);
            u->transform().SetLocalPosition({0.4f * static_cast<float>(i) - 0.8f, 0, 0});
            auto& spy = u->AddComponent<SpyUnit>();
            spy.mRobotUnitType = kind;
            spy.mTag = name + "." + std::to_string(i);
        }
        RobotTeam* team = &go->AddComponent<RobotTeam>();
        team->mForceDirection = {0, 0, layer == GameLayers::Player ? 1.0f : -1.0f};
        if (layer == GameLayers::Player)
            mRoster->mTeamInBattleList.emplace_back(team);
        else
            mRoster->EnemyTeamRegist(*team);
        return team;
    }

    /// The journal lines of one team, in order.
    static std::vector<std::string> CallsOf(const std::string& name) {
        std::vector<std::string> out;
        for (const std::string& line : Journal())
            if (line.rfind(name + ".", 0) == 0) out.push_back(line);
        return out;
    }

    RobotTeamManager* mRoster = nullptr;
};

}  // namespace Vantor::testing
