#include "NavFixture.h"

#include "platform/kernel/TemplateFactory.h"
#include "platform/nav/NavTemplates.h"
#include "platform/physics/Physics.h"

#include <nlohmann/json.hpp>

using namespace platform;

using Agents = NavTest;

TEST_F(Agents, AgentsWalkAroundTheWallToTheirDestinationWithAndWithoutABody) {
    BuildStage(0.4f);
    BuildStageColliders();
    NavMeshAgent& walker = Unit({-2, 0, -5}, false);
    NavMeshAgent& runner = Unit({2, 0, -5}, true);
    const Vector3 goal{0, 0, 5};
    for (NavMeshAgent* a : {&walker, &runner}) {
        a->SetSpeed(4.0f);
        EXPECT_TRUE(a->SetDestination(goal));
        EXPECT_TRUE(a->hasPath());
    }
    float widest = 0.0f;
    bool hitWall = false;
    for (int i = 0; i < 30 * 12; ++i) {
        Frames(1);
        for (NavMeshAgent* a : {&walker, &runner}) {
            const Vector3 p = a->transform().position();
            widest = std::max(widest, std::fabs(p.x));
            hitWall = hitWall || (std::fabs(p.z) < 0.5f + 0.3f && std::fabs(p.x) < 8.0f + 0.3f);
        }
    }
    EXPECT_FALSE(hitWall);
    EXPECT_GT(widest, 8.0f);
    for (NavMeshAgent* a : {&walker, &runner}) {
        EXPECT_LT(Flat(a->transform().position(), goal), 0.7f) << a->gameObject().name();
        EXPECT_LT(a->remainingDistance(), 0.7f);
        EXPECT_LT(a->velocity().magnitude(), 0.2f);  // arrived and standing
    }
    // The body stood on the ground all the way: only its horizontal velocity was steered.
    EXPECT_NEAR(runner.transform().position().y, 0.0f, 0.05f);
    // Walking turns it to face the way it went (last leg: towards +z, or sideways onto the goal).
    EXPECT_GT(runner.transform().forward().z, -0.5f);
}

TEST_F(Agents, BodyDrivenAgentHoldsItsSpeedAndStopsAtTheStoppingDistance) {
    BuildStage(0.4f);
    BuildStageColliders();
    NavMeshAgent& a = Unit({-10, 0, -10}, true);
    a.SetSpeed(3.0f);
    a.SetStoppingDistance(2.0f);
    a.SetDestination({10, 0, -10});
    Frames(45);  // 1.5 s, well past the 0.375 s it takes to reach speed at 8 m/s^2
    EXPECT_NEAR(a.velocity().x, 3.0f, 0.25f);
    EXPECT_NEAR(a.desiredVelocity().x, 3.0f, 1e-3f);
    Frames(30 * 8);
    EXPECT_NEAR(Flat(a.transform().position(), {10, 0, -10}), 2.0f, 0.3f);
    EXPECT_LT(a.velocity().magnitude(), 0.1f);
}

TEST_F(Agents, DestinationOffTheMeshSnapsToItsNearestPoint) {
    BuildStage(0.4f);
    NavMeshAgent& a = Unit({0, 0, -10}, false);
    a.SetSpeed(6.0f);
    ASSERT_TRUE(a.SetDestination({40, 0, -10}));
    EXPECT_EQ(a.pathStatus(), NavMeshPathStatus::Complete);
    Frames(30 * 4);
    // At the mesh's edge: the agent radius in from the ground's, rounded out to whole cells.
    EXPECT_NEAR(a.transform().position().x, 15.0f - 0.4f - 0.25f, 0.2f);
    EXPECT_NEAR(a.transform().position().z, -10.0f, 0.1f);
    EXPECT_LT(a.remainingDistance(), 0.1f);
}

// Pushed bodies can end up on ground the mesh does not cover (it keeps clear of the ground's edges): a body
// sent to one just beyond the mesh walks on to it, so that a melee unit reaches a target standing there.
TEST_F(Agents, ABodyWalksOnToADestinationJustBeyondTheMeshButNotFarOffIt) {
    BuildStage(0.4f);
    platform::GameObject* ground = platform::GameObject::Create("ground");
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<platform::BoxCollider>().SetSize({34, 1, 34});  // 2 m wider than the mesh's ground
    const float edge = 15.0f - 0.4f - 0.25f;                             // the mesh's edge (see above)
    struct Case {
        float x;
        bool body;
        float expected;
    };
    for (const Case c : {Case{edge + 1.0f, true, edge + 1.0f}, Case{edge + 1.0f, false, edge},
                         Case{edge + 2.5f, true, edge}}) {
        NavMeshAgent& a = Unit({8, 0, -10}, c.body);
        a.SetSpeed(4.0f);
        ASSERT_TRUE(a.SetDestination({c.x, 0, -10}));
        Frames(30 * 4);
        EXPECT_NEAR(a.transform().position().x, c.expected, 0.2f) << c.x << (c.body ? " body" : " no body");
        EXPECT_NEAR(a.transform().position().y, 0.0f, 0.05f);
        EXPECT_LT(a.velocity().magnitude(), 0.2f);
        platform::GameObject::Destroy(&a.gameObject());
        Frames(1);
    }
}

TEST_F(Agents, AgentChasesATargetThatMovesEveryFrameEvenRoundTheWall) {
    BuildStage(0.4f);
    NavMeshAgent& a = Unit({0, 0, -8}, false);
    a.SetSpeed(5.0f);
    // The target walks from in front of the agent round the wall's end to behind it.
    Vector3 target{0, 0, -4};
    for (int i = 0; i < 30 * 10; ++i) {
        if (target.x < 11.0f && target.z < 0.0f)
            target.x += 0.1f;
        else if (target.z < 5.0f)
            target.z += 0.1f;
        else if (target.x > 0.0f)
            target.x -= 0.1f;
        a.SetDestination(target);
        Frames(1);
        const Vector3 p = a.transform().position();
        ASSERT_FALSE(std::fabs(p.z) < 0.5f && std::fabs(p.x) < 8.0f)
            << "walked through the wall at frame " << i;
    }
    EXPECT_LT(Flat(a.transform().position(), target), 1.0f);
    EXPECT_GT(a.transform().position().z, 0.5f);
}

TEST_F(Agents, DisabledAgentLeavesItsBodyAloneAndAnAgentWithNoPathStands) {
    BuildStage();
    BuildStageColliders();
    NavMeshAgent& a = Unit({-10, 0, -10}, true);
    auto& rb = *a.GetComponent<Rigidbody>();
    rb.SetFriction(0.0f);
    a.SetEnabled(false);
    rb.SetVelocity({2, 0, 0});
    Frames(15);
    EXPECT_NEAR(rb.velocity().x, 2.0f, 1e-3f);
    EXPECT_FALSE(a.SetDestination({0, 0, -10}));  // inactive: kept, not walked
    Vector3 before = a.transform().position();
    Frames(5);
    EXPECT_GT(a.transform().position().x, before.x);

    // Enabled with no path: it brakes at its acceleration and stands.
    a.ResetPath();
    a.SetEnabled(true);
    rb.SetVelocity({4, 0, 0});
    Frames(30);
    EXPECT_LT(rb.velocity().magnitude(), 0.05f);
    EXPECT_FALSE(a.hasPath());
    // A push fades at the agent's acceleration rather than vanishing at once.
    rb.AddForce({450, 0, 0});
    Frames(3);
    EXPECT_GT(rb.velocity().x, 5.0f);
}

TEST_F(Agents, InactiveAgentTakesUpItsDestinationWhenEnabledAndARebuiltMeshIsReplannedOn) {
    NavMeshAgent& a = Unit({0, 0, -10}, false);
    EXPECT_FALSE(a.SetDestination({0, 0, -5}));  // no mesh yet
    Frames(5);
    EXPECT_EQ(a.transform().position(), (Vector3{0, 0, -10}));
    BuildStage();
    Frames(30 * 2);
    EXPECT_LT(Flat(a.transform().position(), {0, 0, -5}), 0.2f);
    // A new stage: the agent plans again on it.
    a.SetDestination({0, 0, 5});
    BuildStage();
    Frames(30 * 8);
    EXPECT_LT(Flat(a.transform().position(), {0, 0, 5}), 0.2f);
}

TEST_F(Agents, TemplateBuilderReadsTheAgentSettings) {
    RegisterNavTemplates();
    const auto doc = nlohmann::json::parse(R"({"name": "u", "components": [
        {"type": "NavMeshAgent", "speed": 5, "acceleration": 20, "stoppingDistance": 1.5, "enabled": false}]})");
    std::string error;
    GameObject* tpl = TemplateFactory::Build(doc, "u.json", error);
    ASSERT_NE(tpl, nullptr) << error;
    GameObject* u = GameObject::Instantiate(*tpl);
    const auto* a = u->GetComponent<NavMeshAgent>();
    EXPECT_FLOAT_EQ(a->speed(), 5.0f);
    EXPECT_FLOAT_EQ(a->acceleration(), 20.0f);
    EXPECT_FLOAT_EQ(a->stoppingDistance(), 1.5f);
    EXPECT_FALSE(a->enabled());

    const auto bad = nlohmann::json::parse(R"({"components": [{"type": "NavMeshAgent", "sped": 5}]})");
    EXPECT_EQ(TemplateFactory::Build(bad, "bad.json", error), nullptr);
    EXPECT_NE(error.find("unknown field \"sped\""), std::string::npos) << error;
}

TEST_F(Agents, BodyWhoseColliderTurnedIntoATriggerKeepsRunningOnTheGround) {
    BuildStage();
    BuildStageColliders();
    NavMeshAgent& a = Unit({-10, 0, -10}, true);
    a.SetSpeed(5.0f);
    Frames(10);
    EXPECT_NEAR(a.transform().position().y, 0.0f, 0.02f);  // the mesh lies on the ground, not a cell above
    a.GetComponent<CapsuleCollider>()->SetIsTrigger(true);
    a.SetDestination({10, 0, -10});
    Frames(30 * 5);
    EXPECT_NEAR(a.transform().position().x, 10.0f, 0.3f);
    EXPECT_NEAR(a.transform().position().y, 0.0f, 0.05f);
}
