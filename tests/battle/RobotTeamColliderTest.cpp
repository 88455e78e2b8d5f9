/*
 * Drives one team block into another through simulated physics frames and checks which contacts
 * separate the moving team. Touching the other side does so without any flag, while touching a
 * teammate does so only when the mover's own flag asks for it. Each table row rebuilds the world,
 * then steps until the mover separates or 30 frames have passed.
 */
#include "FlowFixture.h"

#include "battle/RobotTeamCollider.h"
#include "platform/physics/Physics.h"

using namespace Vantor;
using Vantor::testing::FlowTest;

// Team "P" (player side) drives its block into the still block of team "O".
TEST_F(FlowTest, ABlockTouchingTheOtherSideSeparatesItsTeamButTeammatesOnlyWhenAsked) {
    struct Case {
        int other_layer;
        bool seperate_hit_teammate;
        bool separates;
    };
    for (const Case c : {Case{GameLayers::AI, false, true}, Case{GameLayers::Player, false, false},
                         Case{GameLayers::Player, true, true}}) {
        SCOPED_TRACE(::testing::Message()
                     << "other layer " << c.other_layer << ", flag " << c.seperate_hit_teammate);
        platform::Engine::Reset();
        // Called by hand because gtest runs SetUp once per test, not once per row.
        SetUp();
        RobotTeam* mover = MakeTeam("P", GameLayers::Player, 1);
        RobotTeam* other = MakeTeam("O", c.other_layer, 1, RobotUnitType::Officer, {0, 0, 3});
        mover->mIsSeperateHitTeammate = c.seperate_hit_teammate;
        for (RobotTeam* team : {mover, other})
            team->mRigidbody->gameObject().AddComponent<RobotTeamCollider>();
        mover->mRigidbody->SetIsKinematic(false);
        Frames(1);
        mover->mRigidbody->SetVelocity({0, 0, 6});
        for (int i = 0; i < 30 && !mover->mIsSeparated; ++i)
            Frames(1);
        // Keeps the row that expects no separation honest: a block that stayed at its start would
        // otherwise pass.
        EXPECT_GT(mover->mRigidbody->transform().position().z, 1.0f) << "the blocks met";
        EXPECT_EQ(mover->mIsSeparated, c.separates);
        if (c.other_layer == GameLayers::Player) {
            EXPECT_FALSE(other->mIsSeparated) << "the touched teammate does not have the flag set";
        }
    }
}
