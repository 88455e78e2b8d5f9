/*
 * Builds battles from level data and follows them through their life: stage and formation are
 * loaded, placeholders are swapped for catalogue units, teams register, the camera gets ready,
 * bosses are added and the battle is released. SetUp loads the first chapter's table and then
 * builds the scene, after which a test supplies a record and calls BuildBattle. Some results
 * appear only after frames have run, since teams register at their creation step and the camera
 * waits half a second. Failed lookups are checked through captured log text.
 */
#include "BattleSetupFixture.h"

#include "battle/RobotBase.h"
#include "battle/RobotEnemyPlaceholder.h"
#include "battle/RobotGolem.h"
#include "battle/RobotSoldier.h"
#include "battle/RobotTeamEnemy.h"
#include "battle/StageScenery.h"
#include "grid/RobotGrid.h"
#include "grid/RobotGridManager.h"
#include "platform/kernel/Log.h"
#include "platform/nav/NavMesh.h"
#include "presentation/CameraTargetGroup.h"

#include <algorithm>
#include <cmath>

using namespace Vantor;
using platform::GameObject;
using Vantor::testing::BattleSetupTest;

namespace {

/// What the log wrote to standard error while it lived.
class LogCapture {
public:
    // GoogleTest allows one standard error capture at a time, so a second LogCapture may start
    // only after the first has been read with Text or destroyed.
    LogCapture() { ::testing::internal::CaptureStderr(); }
    ~LogCapture() {
        // Ends a capture nobody has read. Otherwise it would outlive this object and block the
        // next one.
        if (!mDone) ::testing::internal::GetCapturedStderr();
    }
    /// Stops capturing and returns the text.
    const std::string& Text() {
        // The captured text can be fetched just once, so it is kept in mText and later calls
        // return the copy.
        if (!mDone) mText = ::testing::internal::GetCapturedStderr();
        mDone = true;
        return mText;
    }

private:
    std::string mText;
    bool mDone = false;
};

std::vector<GameObject*> Placeholders(const GameObject& formation) {
    std::vector<GameObject*> out;
    // Passing true includes inactive objects, which is needed because a replaced placeholder is
    // switched off but stays in the formation.
    for (RobotEnemyPlaceholder* p : formation.GetComponentsInChildren<RobotEnemyPlaceholder>(true))
        out.push_back(&p->gameObject());
    return out;
}

bool Near(const platform::Vector3& a, const platform::Vector3& b) {
    return (a - b).magnitude() < 1e-4f;
}

class BattleBuilderTest : public BattleSetupTest {
protected:
    void SetUp() override {
        BattleSetupTest::SetUp();
        LoadLevelTable(0);
        BuildScene();
    }
    /// A code-built formation "Enemy/Test": one team with a catalogue unit's placeholder and one nobody
    /// knows.
    void GivenTestFormation() {
        // Registers the formation under the path that the "Enemy/" prefix and the forced name
        // "Test" add up to, so BuildBattle finds it as it would find shipped content.
        GameObject* formation = platform::Resources::CreateTemplate("Enemy/Test", "Test");
        GameObject* team = GameObject::Create("Team", &formation->transform());
        team->AddComponent<RobotTeamEnemy>().mTeamID = 101;
        for (const char* name : {"Officer_101", "Nobody_999"}) {
            GameObject* p = GameObject::Create(name, &team->transform());
            p->AddComponent<RobotEnemyPlaceholder>();
        }
        // The forced name takes the place of the formation named by the level row, so it must be
        // set before BuildBattle.
        mTable->mForceEnmeyName = "Test";
    }
};

}  // namespace

TEST_F(BattleBuilderTest, BuildingPlacesTheStageAndReplacesEveryPlaceholderByACatalogueUnit) {
    GivenChapter1Level(2);  // Grass, Wave01: three teams of office workers
    mBuilder->BuildBattle();

    GameObject* stage = mBuilder->mSceneObject.get();
    GameObject* formation = mBuilder->mEnemyObject.get();
    ASSERT_TRUE(stage && formation);
    EXPECT_EQ(stage->name(), "Stage_Grass");
    EXPECT_EQ(stage->ParentObject(), &mBuilder->mSceneRoot->gameObject());
    EXPECT_EQ(formation->ParentObject(), &mBuilder->mEnemyRoot->gameObject());
    EXPECT_TRUE(Near(formation->transform().localPosition(), platform::Vector3::zero()));

    const std::vector<RobotTeamEnemy*> teams = formation->GetComponentsInChildren<RobotTeamEnemy>();
    ASSERT_EQ(teams.size(), 3u);
    for (RobotTeamEnemy* team : teams) {
        ASSERT_EQ(team->mRobotResourceObjList.size(), 5u);
        // Each entry refers to a placeholder the builder has replaced; it stays in place, switched
        // off, and serves here as the reference for its copy.
        for (const auto& ref : team->mRobotResourceObjList) {
            const GameObject& placeholder = *ref;
            EXPECT_FALSE(placeholder.activeSelf());
            // Its copy: same name, same parent, same local placement, a unit of the catalogue's template.
            const auto units = team->gameObject().GetComponentsInChildren<RobotSoldier>();
            // The units of a team share one name, so the copy is matched by its local position,
            // the one value that tells them apart.
            auto copy = std::find_if(units.begin(), units.end(), [&](RobotSoldier* u) {
                return Near(u->transform().localPosition(), placeholder.transform().localPosition());
            });
            ASSERT_NE(copy, units.end());
            EXPECT_EQ((*copy)->gameObject().name(), placeholder.name());
            EXPECT_EQ((*copy)->gameObject().ParentObject(), placeholder.ParentObject());
            // Enemies look along negative z, from their end of the field towards the players.
            EXPECT_TRUE(Near((*copy)->transform().forward(), {0, 0, -1}));
            EXPECT_EQ((*copy)->mUnitID, 101);
            EXPECT_EQ((*copy)->gameObject().layer(), GameLayers::AI);
        }
    }

    // At their creation step the teams take their units and register; the nav mesh comes with the stage.
    EXPECT_EQ(mRoster->GetEnemyNumber(), 0);
    Frames(1);
    EXPECT_EQ(mRoster->mEnemyTeamInBattleList.size(), 3u);
    EXPECT_EQ(teams[0]->mRobotList.size(), 5u);
    EXPECT_EQ(mRoster->GetEnemyNumber(), 15);
    EXPECT_EQ(mTable->GetStageMoney(), 150);
    EXPECT_TRUE(platform::NavMesh::IsBuilt());
    platform::NavMeshPath path;
    // The path runs along the length of the field, so a Complete status shows that the stage
    // leaves the lane connected.
    EXPECT_TRUE(platform::NavMesh::CalculatePath({0, 0, 8}, {0, 0, -16}, path));
    EXPECT_EQ(path.status, platform::NavMeshPathStatus::Complete);
}

TEST_F(BattleBuilderTest, HalfASecondAfterBuildingTheCameraFramesTheUnlockedSlotsAndTheEnemy) {
    GivenChapter1Level(2);
    mBuilder->BuildBattle();
    // Half a second is 15 frames at 30 a second: after 14 the camera must still wait, and after 17
    // it must have switched. The spare frames absorb rounding.
    Frames(14);
    EXPECT_FALSE(mCamera->mAnimator->IsInState("ReadyToFight"));
    Frames(3);
    EXPECT_TRUE(mCamera->mAnimator->IsInState("ReadyToFight"));
    const auto& targets = mCamera->mReadyFightingTargetGroup->mTargets;
    ASSERT_EQ(targets.size(), 4u);  // slots 103, 104, 105 and the enemy point
    EXPECT_EQ(targets.back().mTarget.get(), mCamera->mReadyFightingEnemyTarget.get());
    for (const CameraTarget& t : targets)
        EXPECT_FLOAT_EQ(t.mRadius, 4.45f);
}

TEST_F(BattleBuilderTest, InDebugModeOnlyThePlayersSideIsBuiltAndTheCameraStillGetsReady) {
    // The grid entry "101:104" puts a team with id 101 on slot 104, which is looked up below.
    GivenRecord({{"Level", "2"},
                 {"CurrentChapter", "01"},
                 {"Chapter01Level", "2"},
                 {"Chapter02Level", "1"},
                 {"RobotTeamGrid", "101:104"}});
    // Must be set before BuildBattle, which then leaves out both stage and formation.
    mBuilder->mIsDebug = true;
    mBuilder->BuildBattle();
    EXPECT_FALSE(mBuilder->mSceneObject);
    EXPECT_FALSE(mBuilder->mEnemyObject);
    const RobotGrid* slot = RobotGridManager::mInstance->FindGrid(104);
    ASSERT_TRUE(slot && slot->team());
    EXPECT_EQ(slot->team()->mTeamID, 101);
    Frames(16);
    EXPECT_TRUE(mCamera->mAnimator->IsInState("ReadyToFight"));
}

TEST_F(BattleBuilderTest, NamesWithoutATemplateAreLoggedAndSkipped) {
    GivenChapter1Level(2);
    LogCapture missing_formation;
    mTable->mForceEnmeyName = "NoSuchFormation";
    mBuilder->BuildBattle();
    EXPECT_TRUE(mBuilder->mSceneObject);
    EXPECT_FALSE(mBuilder->mEnemyObject);
    // A missing formation does not stop the stage from being built. Reading the text here also
    // ends this capture, so that missing_unit can start its own.
    EXPECT_NE(missing_formation.Text().find("'Enemy/NoSuchFormation' names no template"), std::string::npos);

    // A placeholder the catalogue lacks stays where it is; the others are replaced.
    GivenTestFormation();
    // Clears away the stage of the first build before the second one. The forced name set by
    // GivenTestFormation stays in force.
    mBuilder->ReleaseBattle();
    LogCapture missing_unit;
    mBuilder->BuildBattle();
    EXPECT_NE(missing_unit.Text().find("placeholder 'Nobody_999'"), std::string::npos);
    GameObject* formation = mBuilder->mEnemyObject.get();
    ASSERT_TRUE(formation);
    const std::vector<GameObject*> placeholders = Placeholders(*formation);
    ASSERT_EQ(placeholders.size(), 2u);
    EXPECT_FALSE(placeholders[0]->activeSelf());
    EXPECT_TRUE(placeholders[1]->activeSelf());
    // Without the true argument the search covers active objects, so this counts the one copy made
    // for Officer_101; the unknown name produced no unit.
    EXPECT_EQ(formation->GetComponentsInChildren<RobotBase>().size(), 1u);
}

TEST_F(BattleBuilderTest, TheCatalogueFindsUnitsByExactNameAndReloadsFreedTemplates) {
    RobotBase* officer = mBuilder->GetRobotEnemy("Officer_101");
    ASSERT_NE(officer, nullptr);
    EXPECT_EQ(officer->mUnitID, 101);
    // Another case, a mere prefix and an empty name must each give null, so a misspelt placeholder
    // cannot pick up a similar unit.
    EXPECT_EQ(mBuilder->GetRobotEnemy("officer_101"), nullptr);
    EXPECT_EQ(mBuilder->GetRobotEnemy("Officer_10"), nullptr);
    EXPECT_EQ(mBuilder->GetRobotEnemy(""), nullptr);

    // Unloading may free the template behind officer, so that pointer is not used again and the
    // unit is looked up anew.
    platform::Resources::UnloadUnusedAssets();
    RobotBase* again = mBuilder->GetRobotEnemy("Officer_101");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->mUnitID, 101);

    // Every kind and level of the unit table, every boss and every bonus target is in the shipped catalogue.
    EXPECT_EQ(mBuilder->mRobotEnemyList.size(), 49u + 18u + 5u);
}

TEST_F(BattleBuilderTest, AddBossLoadsTheThreeBossFormationsInRotationAndKeepsWhatIsLoaded) {
    GivenChapter1Level(2);
    mBuilder->BuildBattle();
    GameObject* wave = mBuilder->mEnemyObject.get();
    // The fourth name repeats the first, which shows the rotation starting over after three
    // formations.
    const char* expected[] = {"stage_polygen_metalon", "stage_fire_demon", "stage_polygen_golem",
                              "stage_polygen_metalon"};
    std::vector<GameObject*> loaded;
    for (const char* name : expected) {
        mBuilder->AddBoss();
        ASSERT_TRUE(mBuilder->mEnemyObject);
        EXPECT_EQ(mBuilder->mEnemyObject->name(), name);
        EXPECT_EQ(mBuilder->mEnemyObject->ParentObject(), &mBuilder->mEnemyRoot->gameObject());
        // AddBoss points mEnemyObject at the newest formation, so the earlier ones are remembered
        // here for the checks after the loop.
        loaded.push_back(mBuilder->mEnemyObject.get());
    }
    EXPECT_EQ(mBuilder->mBossCount, 4);
    EXPECT_TRUE(wave->IsAlive());
    // No placeholders there: the boss stands in its formation and its team takes it at creation.
    Frames(1);
    EXPECT_EQ(loaded[2]->GetComponentsInChildren<RobotGolem>().size(), 1u);
    // The wave's 3 teams are still registered, and the 4 boss formations add one each, which makes
    // 7.
    EXPECT_EQ(mRoster->mEnemyTeamInBattleList.size(), 3u + 4u);
}

TEST_F(BattleBuilderTest, ReleasingDestroysTheStageAndTheFormationAndDropsTheNavMesh) {
    GivenChapter1Level(7);  // the first boss level
    mBuilder->BuildBattle();
    Frames(1);
    ASSERT_TRUE(platform::NavMesh::IsBuilt());
    // These copies follow the objects themselves and turn false once the objects are destroyed.
    // Looking at the builder's own members would show only that it had let go of them.
    const platform::Ref<GameObject> stage = mBuilder->mSceneObject;
    const platform::Ref<GameObject> formation = mBuilder->mEnemyObject;
    ASSERT_TRUE(stage && formation);
    EXPECT_EQ(formation->GetComponentsInChildren<RobotGolem>().size(), 1u);
    mBuilder->ReleaseBattle();
    // Destruction takes effect as the frame runs, so the references are tested after it.
    Frames(1);
    EXPECT_FALSE(stage);
    EXPECT_FALSE(formation);
    EXPECT_FALSE(mBuilder->mSceneObject);
    EXPECT_FALSE(platform::NavMesh::IsBuilt());
}
