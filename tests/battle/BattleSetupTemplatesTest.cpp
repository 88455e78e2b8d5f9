/*
 * Builds objects from JSON templates and checks that field values reach the components, that bad
 * values are refused with a message saying where they stand, and that a shipped stage produces a
 * usable navigation mesh. BuildOne wraps one component in a minimal template and passes it to the
 * template factory, and the tests read either the object or the error text. The template builders
 * must be registered before that, which the fixture's SetUp does.
 */
#include "BattleSetupFixture.h"

#include "battle/RobotEnemyPlaceholder.h"
#include "battle/RobotUnit.h"
#include "battle/StageProp.h"
#include "battle/StageScenery.h"
#include "platform/kernel/TemplateFactory.h"
#include "platform/nav/NavMesh.h"

#include <nlohmann/json.hpp>

using namespace Vantor;
using platform::GameObject;
using Vantor::testing::BattleSetupTest;

namespace {

// The error is a fragment to be found in the message, not the full text.
struct BadCase {
    const char* component;
    const char* error;
};

// The component text must itself be valid JSON, since the parse here throws otherwise. It becomes
// entry 0 of the component list, and "test.json" serves as the source name, so errors begin at
// "test.json: /components/0". A refused template gives nullptr and fills the error.
GameObject* BuildOne(const std::string& component, std::string& error) {
    const nlohmann::json doc = {{"name", "T"},
                                {"components", nlohmann::json::array({nlohmann::json::parse(component)})}};
    return platform::TemplateFactory::Build(doc, "test.json", error);
}

}  // namespace

TEST_F(BattleSetupTest, TemplateFieldsReachTheStageAndCatalogueComponents) {
    std::string error;
    GameObject* scenery = BuildOne(
        R"({"type": "StageScenery", "mHorizonColor": "#102030", "mNavCenter": [1, 0, 2], "mNavSize": [10, 20],
            "mAgentRadius": 0.4, "mCellSize": 0.3})",
        error);
    ASSERT_NE(scenery, nullptr) << error;
    const StageScenery* s = scenery->GetComponent<StageScenery>();
    // Green is the middle pair of the colour: 0x20 is 32, and 32 / 255 is about 0.125.
    EXPECT_FLOAT_EQ(s->mHorizonColor.g, 0x20 / 255.0f);
    EXPECT_FLOAT_EQ(s->mNavCenter.z, 2.0f);
    // The size has two numbers, x and z, so the depth of 20 sits in the vector's y, while the
    // centre above has three and keeps its z.
    EXPECT_FLOAT_EQ(s->mNavSize.y, 20.0f);
    EXPECT_FLOAT_EQ(s->mAgentRadius, 0.4f);

    GameObject* prop = BuildOne(
        R"({"type": "StageProp", "mShape": "Cone", "mColor": "#ff0000", "mSize": [1, 2, 3], "mIsObstacle": true})",
        error);
    ASSERT_NE(prop, nullptr) << error;
    EXPECT_EQ(prop->GetComponent<StageProp>()->mShape, StagePropShape::Cone);
    EXPECT_TRUE(prop->GetComponent<StageProp>()->mIsObstacle);

    GameObject* unit =
        BuildOne(R"({"type": "RobotUnit", "mUnitID": 304, "mRobotUnitType": "Fatty", "mLevel": 4})", error);
    ASSERT_NE(unit, nullptr) << error;
    EXPECT_EQ(unit->GetComponent<RobotUnit>()->mUnitID, 304);
    EXPECT_EQ(unit->GetComponent<RobotUnit>()->mRobotUnitType, RobotUnitType::Fatty);
}

TEST_F(BattleSetupTest, BadStageDataIsReportedWithItsEntryAndBuildsNothing) {
    // Each entry breaks one rule. Sizes must be above zero, so 0 and -1 both fail; "#12345g" has
    // the right length but a digit that is not hexadecimal; and an unknown field is an error, not
    // something to skip.
    const BadCase cases[] = {
        {R"({"type": "StageScenery", "mNavSize": [10, 0]})", "\"mNavSize\" must be [x, z] of numbers > 0"},
        {R"({"type": "StageScenery", "mHorizonColor": "#12345g"})", "\"mHorizonColor\" must be \"#rrggbb\""},
        {R"({"type": "StageScenery", "mGround": 1})", "unknown field \"mGround\""},
        {R"({"type": "StageProp", "mShape": "Torus"})",
         "\"mShape\" must be one of Box, Cylinder, Sphere, Cone"},
        {R"({"type": "StageProp", "mSize": [1, -1, 1]})", "\"mSize\" must be [x, y, z] of numbers > 0"},
        {R"({"type": "StageProp", "mIsObstacle": 1})", "\"mIsObstacle\" must be true or false"},
        {R"({"type": "RobotEnemyPlaceholder", "mName": "x"})", "unknown field \"mName\""},
        {R"({"type": "RobotUnit", "mUnitID": 0})", "\"mUnitID\" must be an integer >= 1"},
    };
    for (const BadCase& c : cases) {
        std::string error;
        EXPECT_EQ(BuildOne(c.component, error), nullptr) << c.component;
        EXPECT_NE(error.find("test.json: /components/0"), std::string::npos) << error;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST_F(BattleSetupTest, AStagesNavMeshSpansTheFieldAndLeavesItsObstaclesOut) {
    const GameObject* source = platform::Resources::Load("Stage/Grass");
    ASSERT_NE(source, nullptr);
    GameObject* stage = GameObject::Instantiate(*source);
    const StageScenery* scenery = stage->GetComponent<StageScenery>();
    const std::vector<platform::NavMeshObstacle> obstacles = scenery->NavObstacles();
    ASSERT_EQ(obstacles.size(), 2u);  // the two rocks at the field's edge
    EXPECT_FLOAT_EQ(obstacles[0].center.x, -7.3f);
    // Creating the stage does not build the mesh yet; the first frame does, so the raycasts have
    // to come after it.
    EXPECT_FALSE(platform::NavMesh::IsBuilt());
    Frames(1);
    ASSERT_TRUE(platform::NavMesh::IsBuilt());

    // Down the middle from the grid to the formation and on into the far "die" trigger: clear.
    platform::NavMeshHit hit;
    // Raycast returns true when something blocks the way, so false means a clear path.
    EXPECT_FALSE(platform::NavMesh::Raycast({0, 0, -9.6f}, {0, 0, 18}, hit));
    // Along the left edge the rock is in the way.
    EXPECT_TRUE(platform::NavMesh::Raycast({-7.3f, 0, -4}, {-7.3f, 0, 4}, hit));
    // The ray runs from z -4 towards 4, and a hit below 0.5 shows that it stopped at the rock near
    // the middle and not at the far end.
    EXPECT_LT(hit.position.z, 0.5f);
}
