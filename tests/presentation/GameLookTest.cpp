// The game's objects as the renderer sees them: the real game booted headless, its units, grid, stage
// and camera read through the platform render components they carry.
#include "battle/BattleManager.h"
#include "battle/RobotBase.h"
#include "battle/RobotTeam.h"
#include "battle/StageProp.h"
#include "battle/StageScenery.h"
#include "battle/UnitLook.h"
#include "core/AccountConfig.h"
#include "grid/GridMarker.h"
#include "grid/GridParticle.h"
#include "grid/RobotGrid.h"
#include "grid/RobotGridManager.h"
#include "grid/RobotTeamManager.h"
#include "platform/kernel/Engine.h"
#include "platform/kernel/GameObject.h"
#include "platform/os/Os.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraRig.h"
#include "platform/render/ModelLibrary.h"
#include "platform/render/ModelRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/PrimitiveRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "presentation/CameraManager.h"
#include "support/GameHarness.h"

#include <nlohmann/json.hpp>

#include <set>
#include <string>
#include <vector>

using namespace Vantor;
using platform::ModelRenderer;

namespace {

// Drives the running game through its console commands and reads the result from the components on
// its objects. Helpers that change saved values do so before Restart, so that the game comes up
// again with them, and then let frames run before a test looks. A failed ASSERT in a void helper
// leaves only that helper, and the calling test goes on.
class GameLookTest : public GameHarness {
protected:
    // Walks one side team by team and skips references whose object is gone; without a roster the
    // result is empty. Units marked dead are included, so a caller that wants the living must test
    // mIsDead. The pointers are raw, so it is better to ask again after frames have run than to
    // keep the list.
    static std::vector<RobotBase*> Units(bool player) {
        std::vector<RobotBase*> out;
        const RobotTeamManager* roster = RobotTeamManager::mInstance;
        if (!roster) return out;
        for (const auto& ref : player ? roster->mTeamInBattleList : roster->mEnemyTeamInBattleList)
            if (const RobotTeam* team = ref.get())
                for (const auto& unit : team->mRobotList)
                    if (RobotBase* u = unit.get()) out.push_back(u);
        return out;
    }
    static ModelRenderer* Look(const RobotBase& unit) {
        return unit.gameObject().GetComponent<ModelRenderer>();
    }
    /// Starts the level's battle from a fresh boot (the level table picks the formation).
    void BootAtLevel(int level) {
        // The first boot is there to take the command; the level's battle is built by the restart
        // that follows.
        Boot();
        ASSERT_TRUE(Command("test-level " + std::to_string(level)).ok);
        Restart();
        Frames(30);
    }
    /// Boots with two equal level-1 teams on slots 103 and 104 and slot 105 free, the sound on if asked.
    void BootWithTwins(bool sound_on = false) {
        Boot();
        if (sound_on) {
            ASSERT_TRUE(Command(std::string("set ") + AccountConfig::kAudioOn + " True").ok);
        }
        // The same team id stands on both slots, which is what lets the two be merged or light up
        // as twins.
        ASSERT_TRUE(Command(std::string("set ") + AccountConfig::kRobotTeamGrid + " 101:103,101:104,").ok);
        Restart();
        Frames(30);
    }
    void StartBattle() {
        // The result of this click is ignored, so the helper also works when no card is waiting to
        // be taken. Only the start button has to answer.
        Command("click MainUI/GetTeamPanel/Card1/TakeButton");
        Frames(20);
        const platform::CommandResult start = Command("click MainUI/MainPanel/StartBut");
        ASSERT_TRUE(start.ok) << start.error;
    }
    // A snapshot of this moment, in which a clip playing twice appears once. A short sound can end
    // before a later look, so callers that wait for one collect these sets frame by frame. A
    // failed command gives an empty set.
    static std::set<std::string> SoundsPlaying() {
        std::set<std::string> out;
        const platform::CommandResult r = Command("audio");
        if (!r.ok) return out;
        // The command returns its members without the enclosing braces, which the parser needs.
        const nlohmann::json a = nlohmann::json::parse("{" + r.members + "}");
        for (const auto& s : a["sounds"])
            out.insert(s["clip"].get<std::string>());
        return out;
    }
    struct Slot {
        int id, team;
        double x, y;
    };
    /// The slots holding a team, from the console's view of the grid (reference pixels).
    static std::vector<Slot> TeamSlots() {
        std::vector<Slot> out;
        const platform::CommandResult r = Command("grid");
        EXPECT_TRUE(r.ok) << r.error;
        // A fatal assertion cannot be used in a function that returns a value, so the failure is
        // recorded above and the empty list is returned by hand.
        if (!r.ok) return out;
        const nlohmann::json grid = nlohmann::json::parse("{" + r.members + "}");
        // An empty slot has a null team, and reading null as an int would throw, so it is skipped
        // first.
        for (const auto& s : grid["slots"])
            if (!s["team"].is_null())
                out.push_back({s["id"].get<int>(), s["team"].get<int>(), s["screen"][0].get<double>(),
                               s["screen"][1].get<double>()});
        return out;
    }
    static std::string At(double x, double y) { return std::to_string(x) + " " + std::to_string(y); }
    // Viewport x and y run from 0 to 1 across the screen, and z is the distance in front of the
    // camera. Without the z test a point behind the camera could project into the frame and pass.
    // A point exactly on the edge counts as outside.
    static bool Inside(const platform::Camera& camera, const platform::Vector3& world) {
        const platform::Vector3 v = camera.WorldToViewportPoint(world);
        return v.z > 0 && v.x > 0 && v.x < 1 && v.y > 0 && v.y < 1;
    }
};

}  // namespace

TEST_F(GameLookTest, EveryUnitIsDrawnAsItsKindInItsSidesColours) {
    Boot();
    const std::vector<RobotBase*> player = Units(true), enemy = Units(false);
    ASSERT_FALSE(player.empty());
    ASSERT_FALSE(enemy.empty());
    for (const bool is_player : {true, false})
        for (const RobotBase* unit : is_player ? player : enemy) {
            const ModelRenderer* r = Look(*unit);
            ASSERT_TRUE(r) << unit->gameObject().name();
            // A second renderer on the same unit would draw it twice.
            EXPECT_EQ(unit->gameObject().GetComponents<ModelRenderer>().size(), 1u);
            const UnitLook* look = unit->gameObject().GetComponent<UnitLook>();
            ASSERT_TRUE(look);
            EXPECT_EQ(r->model(), UnitLook::KindModel(look->mKind));
            EXPECT_TRUE(platform::ModelLibrary::Find(r->model())) << r->model() << " is in the library";
            // The body colour comes from the unit's first material and the trim from its level, so
            // units of one side can differ in trim.
            EXPECT_EQ(r->primaryColor(), look->mMaterials[0].mColor);
            EXPECT_EQ(r->trimColor(), UnitLook::TrimMaterial(look->mLevel).mColor);
            EXPECT_EQ(r->level(), look->mLevel);
            EXPECT_FALSE(r->dimmed() || r->greyed());
            // The level's growth is the object's scale; the renderer must not add it a second time.
            EXPECT_FLOAT_EQ(r->scale(), 1.0f);
        }
    EXPECT_EQ(Look(*player[0])->primaryColor(), UnitLook::BodyMaterial(UnitColorScheme::Player).mColor);
    EXPECT_NE(Look(*player[0])->primaryColor(), Look(*enemy[0])->primaryColor()) << "two sides, two colours";

    // A copy draws itself, with one renderer of its own.
    platform::GameObject* copy = platform::GameObject::Instantiate(player[0]->gameObject());
    ASSERT_TRUE(copy);
    Frames(1);
    EXPECT_EQ(copy->GetComponents<ModelRenderer>().size(), 1u);
    // The copy's look must point to the copy's own renderer; a pointer carried over from the
    // source would recolour the wrong unit.
    EXPECT_EQ(copy->GetComponent<UnitLook>()->modelRenderer(), copy->GetComponent<ModelRenderer>());
}

TEST_F(GameLookTest, BossesAndTheBonusTargetHaveTheirOwnModels) {
    // Level 7 brings the golem boss, level 10 the bonus target.
    const struct {
        int level;
        const char* model;
    } cases[] = {{7, "RobotGolem"}, {10, "AwardBoss"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        BootAtLevel(c.level);
        // A set, because the enemy side may field other models beside the one looked for; only the
        // presence of that one is required.
        std::set<std::string> models;
        for (const RobotBase* unit : Units(false))
            if (const ModelRenderer* r = Look(*unit)) models.insert(r->model());
        EXPECT_TRUE(models.count(c.model)) << "models: " << ::testing::PrintToString(models);
        EXPECT_TRUE(platform::ModelLibrary::Find(c.model));
        // Each level needs a fresh harness. The SetUp after it also leaves one standing at the end
        // of the last round, for the TearDown that the test framework calls itself.
        TearDown();
        SetUp();
    }
}

TEST_F(GameLookTest, HitsFlashCorpsesGreyAndDimmingKeepsTheUnitsColours) {
    Boot();
    RobotBase* unit = Units(true).front();
    ModelRenderer* r = Look(*unit);
    // Kept from before the dimming, so the check below shows that the dimmed flag changes and the
    // colour does not.
    const platform::Color blue = r->primaryColor();
    unit->DimWith(UnitLook::DimMaterial());
    // The renderer is read one frame after each change, which gives the unit's look time to reach
    // it.
    Frames(1);
    EXPECT_TRUE(r->dimmed());
    EXPECT_EQ(r->primaryColor(), blue) << "dimmed in its own colours";
    unit->RestoreMaterials();
    Frames(1);
    EXPECT_FALSE(r->dimmed());

    StartBattle();
    // A flash fades quickly, so it is looked for after each frame, for at most 1200 frames. The
    // dead are left out, since the flash must come from a hit on a living enemy.
    bool flashed = false;
    for (int i = 0; i < 30 * 40 && !flashed; ++i) {
        Frames(1);
        for (RobotBase* u : Units(false))
            flashed = flashed || (!u->mIsDead && Look(*u)->flashAmount() > 0.0f);
    }
    EXPECT_TRUE(flashed) << "an enemy flashed as it was hit";
    ASSERT_TRUE(Command("run-battle").ok);
    // Corpses already taken off the field are skipped. The count makes sure that the loop checked
    // at least one.
    int dead = 0;
    for (const bool side : {true, false})
        for (RobotBase* u : Units(side)) {
            if (!u->mIsDead || !u->gameObject().activeInHierarchy()) continue;
            ++dead;
            EXPECT_TRUE(Look(*u)->greyed()) << u->gameObject().name();
        }
    EXPECT_GT(dead, 0);
}

TEST_F(GameLookTest, TheGridLiesOnTheGroundAndClearsTheLaneForTheFight) {
    BootWithTwins();
    const RobotGridManager* grid = RobotGridManager::mInstance;
    ASSERT_TRUE(grid);
    // The tile is a child of the slot named Marker, apart from the slot's own object.
    auto marker_of = [](const RobotGrid& slot) {
        return slot.transform().Find("Marker")->gameObject().GetComponent<GridMarker>();
    };
    int locked = 0, open = 0;
    for (const auto& ref : grid->mGridList) {
        const RobotGrid* slot = ref.get();
        const GridMarker* marker = marker_of(*slot);
        const auto* tile = marker->GetComponent<platform::SpriteRenderer>();
        ASSERT_TRUE(tile);
        EXPECT_EQ(tile->sprite(), slot->mIsUnlock ? grid->mGridUnLockColor : grid->mGridLockColor);
        EXPECT_EQ(tile->facing(), platform::SpriteFacing::Ground);
        EXPECT_TRUE(tile->visible());
        // Alpha does not pass 1, so the bound of 1.01 lets an open tile be fully opaque, while a
        // locked one must stay below 0.9.
        EXPECT_LT(tile->color().a, slot->mIsUnlock ? 1.01f : 0.9f) << "locked tiles are faint";
        (slot->mIsUnlock ? open : locked)++;
    }
    // Both kinds must occur, or one branch of the checks above would go untested.
    EXPECT_GT(locked, 0);
    EXPECT_GT(open, 0);

    // Holding a team shows the glow under its twin.
    const std::vector<Slot> teams = TeamSlots();
    ASSERT_GE(teams.size(), 2u);
    ASSERT_TRUE(Command("press " + At(teams[0].x, teams[0].y)).ok);
    Frames(3);
    // The pointer moves 30 pixels each way while still pressed, so the team is being held when the
    // glow is looked for. The release further down uses the same point.
    ASSERT_TRUE(Command("move " + At(teams[0].x + 30, teams[0].y - 30)).ok);
    Frames(3);
    int glowing = 0;
    for (const auto& ref : grid->mGridList)
        if (const RobotGrid* slot = ref.get(); slot && slot->IsCompoundParticleShown()) {
            const platform::Transform* hint = slot->transform().Find("CompoundEffect");
            const auto* emitter = hint->gameObject().GetComponent<platform::ParticleEmitter>();
            ASSERT_TRUE(emitter);
            EXPECT_EQ(emitter->preset(), "glow");
            EXPECT_TRUE(emitter->isPlaying());
            ++glowing;
        }
    EXPECT_GE(glowing, 1);
    ASSERT_TRUE(Command("release " + At(teams[0].x + 30, teams[0].y - 30)).ok);
    Frames(3);

    StartBattle();
    Frames(30);
    for (const auto& ref : grid->mGridList) {
        const RobotGrid* slot = ref.get();
        const auto* tile = marker_of(*slot)->GetComponent<platform::SpriteRenderer>();
        // Only the locked tiles are checked; what open ones do in the fight is left free.
        if (!slot->mIsUnlock) {
            EXPECT_FALSE(tile->visible()) << "locked tiles leave the fight's lane";
        }
    }
}

TEST_F(GameLookTest, TheStageIsSolidAndItsHorizonIsTheSky) {
    Boot();
    // Stages that are dead or switched off are passed over, so the count of one below means that a
    // single stage is on show. The lambda is called on the spot to fill a const list.
    const std::vector<StageScenery*> stages = [] {
        std::vector<StageScenery*> out;
        for (platform::GameObject* go : platform::Engine::Objects())
            if (go->IsAlive() && go->activeInHierarchy())
                if (auto* s = go->GetComponent<StageScenery>()) out.push_back(s);
        return out;
    }();
    ASSERT_EQ(stages.size(), 1u);
    const std::vector<StageProp*> props = stages[0]->gameObject().GetComponentsInChildren<StageProp>();
    // An empty list would let the loop below pass without checking a prop.
    ASSERT_FALSE(props.empty());
    for (const StageProp* prop : props) {
        const auto* solid = prop->GetComponent<platform::PrimitiveRenderer>();
        ASSERT_TRUE(solid) << prop->gameObject().name();
        EXPECT_EQ(solid->size(), prop->mSize);
        EXPECT_EQ(solid->color(), prop->mColor);
    }
    const platform::Camera* camera = platform::Camera::main();
    ASSERT_TRUE(camera);
    EXPECT_EQ(camera->backgroundColor(), stages[0]->mHorizonColor);
}

TEST_F(GameLookTest, TheCameraFramesTheGridAndEnemyThenFollowsTheFight) {
    Boot();
    Frames(30);
    const platform::Camera* camera = platform::Camera::main();
    ASSERT_TRUE(camera);
    const auto* rig = camera->GetComponent<platform::CameraRig>();
    ASSERT_TRUE(rig);
    ASSERT_TRUE(CameraManager::mInstance);
    EXPECT_EQ(platform::CameraRig::Key(rig->state()), "readytofight");
    // The forward vector has length 1, so y below -0.5 means a tilt of more than 30 degrees under
    // the horizon.
    EXPECT_LT(camera->transform().forward().y, -0.5f) << "looking down the field";
    for (const auto& ref : RobotGridManager::mInstance->mGridList)
        if (const RobotGrid* slot = ref.get(); slot && slot->mIsUnlock) {
            EXPECT_TRUE(Inside(*camera, slot->transform().position())) << slot->mGridID;
        }
    EXPECT_TRUE(Inside(*camera, CameraManager::mInstance->mReadyFightingEnemyTarget->position()));

    StartBattle();
    Frames(30 * 4);
    EXPECT_EQ(platform::CameraRig::Key(rig->state()), "fighting");
    EXPECT_TRUE(Inside(*camera, CameraManager::mInstance->mFightingCenter->position()));
    // Counts the living of both sides and, among them, those inside the frame; the true or false
    // of Inside adds 1 or 0.
    int seen = 0, alive = 0;
    for (const bool side : {true, false})
        for (const RobotBase* u : Units(side))
            if (!u->mIsDead) ++alive, seen += Inside(*camera, u->transform().position());
    // Whole numbers stand in for a share of more than nine tenths: with 20 alive, 19 must be seen,
    // since 190 > 180 but 18 gives only 180. With nobody alive it reads 0 > 0 and fails, so an
    // empty field cannot pass.
    EXPECT_GT(seen * 10, alive * 9) << "nearly every fighter is on the screen";
}

TEST_F(GameLookTest, TheBackKeySendsTheGameToTheBackgroundAndItRunsOn) {
    Boot();
    // The counter is compared with its earlier value, so requests made before the key do not
    // matter.
    const int before = platform::Os::backgroundRequests();
    ASSERT_TRUE(Command("key Escape").ok);
    Frames(2);
    EXPECT_EQ(platform::Os::backgroundRequests(), before + 1);
    const platform::CommandResult money = Command("get Account.Money");
    EXPECT_TRUE(money.ok) << "still running";
}

TEST_F(GameLookTest, TheGamesSoundsPlayWhereThePlayerActs) {
    BootWithTwins(true);
    // A bought team's card turns face up.
    std::set<std::string> heard;
    ASSERT_TRUE(Command("click MainUI/MainPanel/BuyTeam/BuyButton").ok);
    // Waits up to 90 frames for the card's sound and stops as soon as it is heard.
    for (int i = 0; i < 90 && !heard.count("CarClip"); ++i) {
        Frames(1);
        for (const std::string& s : SoundsPlaying())
            heard.insert(s);
    }
    EXPECT_TRUE(heard.count("CarClip")) << ::testing::PrintToString(heard);
    // The bought card is taken first, so that the panel is closed before teams are dragged on the
    // grid.
    Command("click MainUI/GetTeamPanel/Card1/TakeButton");
    Frames(20);
    const std::vector<Slot> teams = TeamSlots();
    ASSERT_GE(teams.size(), 2u);
    // Only equal teams merge, so the drag below makes sense only if the first two slots hold the
    // same one.
    ASSERT_EQ(teams[0].team, teams[1].team);
    const platform::CommandResult drag =
        Command("drag " + std::to_string(teams[0].id) + " " + std::to_string(teams[1].id));
    ASSERT_TRUE(drag.ok) << drag.error;
    EXPECT_NE(drag.members.find("merged"), std::string::npos) << drag.members;
    // Read with no frame in between, so the sound must have started within the drag command
    // itself.
    EXPECT_TRUE(SoundsPlaying().count("FuseClip"));

    ASSERT_TRUE(Command("click MainUI/MainPanel/StartBut").ok);
    // Starts a new set, so that sounds from the purchase cannot count for the battle. The start
    // sound must be there at once, while the hits get up to 600 frames to come.
    heard = SoundsPlaying();
    EXPECT_TRUE(heard.count("StartGameClip")) << ::testing::PrintToString(heard);
    for (int i = 0; i < 30 * 20 && !heard.count("Hit"); ++i) {
        Frames(1);
        for (const std::string& s : SoundsPlaying())
            heard.insert(s);
    }
    EXPECT_TRUE(heard.count("Hit")) << "ticks on hits";
}
