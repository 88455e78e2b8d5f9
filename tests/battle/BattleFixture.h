#pragma once

#include "support/ContentFixture.h"

#include "battle/RobotBase.h"
#include "battle/RobotTeam.h"
#include "platform/kernel/GameObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

/// The shipped content with every template builder the team files use, and teams made from it.
class BattleTest : public Vantor::testing::ContentTest {
protected:
    /// A new team from the shipped template "Team/<id>"; nullptr (test failed) when it does not load.
    static Vantor::RobotTeam* SpawnTeam(int id) {
        platform::GameObject* t = platform::Resources::Load("Team/" + std::to_string(id));
        EXPECT_NE(t, nullptr) << "Team/" << id;
        if (!t) return nullptr;
        platform::GameObject* go = platform::GameObject::Instantiate(*t);
        return go->GetComponent<Vantor::RobotTeam>();
    }
};
