// quibbet-battle-content: writes the battle content the level tables name, from the tables below.
//   quibbet-battle-content [--data DIR]
// Writes, under DIR:
//   templates/EnemyUnit/<name>.json  the enemy unit catalogue: "<Kind>_<id>" for every unit id of kinds 1 to
//   7
//                                    and levels 1 to 7, "<BossClass>_<Formation>" for every boss and
//                                    "AwardBoss_<Formation>" for every bonus target
//   templates/Enemy/<name>.json      every formation: Wave01-30, chapter 1's steps (Wave02a, ...), Boss01-18,
//                                    Bonus01-05 (enemy teams holding placeholders named after catalogue
//                                    entries) and the three formations of BattleBuilder::AddBoss (their boss
//                                    stands in them, no placeholder)
//   templates/Stage/<name>.json      the five stage sceneries
//   animators/Boss_<BossClass>.json  one animator controller per boss class (which attack carries which hit)
// Unit health and damage come from DIR/tables/robot.csv; the compositions and boss values are those of
// DIR/tables/README.md. The output is committed; run it again after changing either. The numbers are tuned
// with scripts/balance-report (docs/balance.md says how and why).
#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

// ---------------------------------------------------------------------------------------------------------
// Units

struct Spot {
    // An offset on the ground plane in the owner's own frame, where +z is the front. KindSpec uses
    // it for unit places around a team's centre, BossClassSpec for points around the boss's
    // origin.
    float x;
    float z;
};

/// One unit kind: its class, its body and where its units stand in a team (level-1 spacing, front first).
/// The bodies and layouts match the player's team templates, so both sides fight with the same figures.
struct KindSpec {
    // The hundreds of a unit id: id 403 is kind 4 at level 3, split by id / 100 and id % 100
    // wherever an id is read.
    int kind;
    // Written as the type of the unit's main component, so it has to be a component class the game
    // can load.
    const char* unitClass;
    // Goes into both mRobotUnitType and the mKind of UnitLook. It is not the catalogue prefix:
    // kind 3 is "Fatty" here and "Giant" in its file names.
    const char* unitType;
    const char* name;  // catalogue prefix
    const char* teamName;
    // The number of spots is also the number of units in a team: EnemyTeam places one placeholder
    // per spot and StrengthOf multiplies health and damage by it, so adding a spot makes every
    // formation with this kind stronger.
    std::vector<Spot> spots;
    float radius;
    float height;
    int direction;  // capsule axis: 1 upright, 2 lying along z (the dog)
    float mass;
    bool hasFirePoint;
    bool melee;  // stands in the front rows of a formation
};

// Generate writes every kind here at levels 1 to 7, so a new kind needs seven rows in robot.csv, a
// name no other kind has (it becomes part of the file name) and a place in kFormationKindOrder.
const std::vector<KindSpec> kKinds = {
    {1,
     "RobotSoldier",
     "Officer",
     "Officer",
     "Officer",
     {{-0.36f, 0.36f}, {0.36f, 0.36f}, {0, 0}, {-0.36f, -0.36f}, {0.36f, -0.36f}},
     0.2f,
     0.9f,
     1,
     1,
     false,
     true},
    {2,
     "RobotArcher",
     "ChairThrower",
     "ChairThrower",
     "Chair Thrower",
     {{0, 0.36f}, {-0.38f, -0.24f}, {0.38f, -0.24f}},
     0.2f,
     0.9f,
     1,
     1,
     true,
     false},
    {3, "RobotGiant", "Fatty", "Giant", "Giant", {{0, 0}}, 0.42f, 1.5f, 1, 4, false, true},
    {4,
     "RobotDog",
     "spear",
     "Dog",
     "Dog",
     {{0, 0.3f}, {-0.38f, -0.25f}, {0.38f, -0.25f}},
     0.17f,
     0.6f,
     2,
     1,
     false,
     true},
    {5,
     "RobotSoldier",
     "StickMan",
     "StickMan",
     "Stick Man",
     {{-0.32f, 0.32f}, {0.32f, 0.32f}, {-0.32f, -0.32f}, {0.32f, -0.32f}},
     0.15f,
     1.1f,
     1,
     1,
     false,
     true},
    {6,
     "RobotBomber",
     "bomber",
     "Bomber",
     "Bomber",
     {{-0.34f, 0}, {0.34f, 0}},
     0.24f,
     0.85f,
     1,
     1,
     true,
     false},
    {7, "RobotMagic", "magic", "Magic", "Magic", {{-0.34f, 0}, {0.34f, 0}}, 0.2f, 1.0f, 1, 1, true, false},
};

/// Front rows first: the heavy and the quick melee kinds, then the throwers behind them.
const std::vector<int> kFormationKindOrder = {3, 1, 5, 4, 2, 7, 6};

// Size growth per level, not strength: it scales figures, their spacing and the block height,
// while health and damage come from robot.csv.
constexpr float kLevelGrowth = 1.08f;
// The same for every ordinary unit, whatever its kind or level; bosses and bonus targets take
// kBossAttackCD.
constexpr float kUnitAttackCD = 1.0f;
// The last level Generate writes to the catalogue. Team lists must stay within 1 to 7, because a
// placeholder for a higher level would name a unit that has no file.
constexpr int kMaxLevel = 7;
/// Enemy units leave the field away from the player when the bonus countdown ends, into the far "die"
/// trigger.
constexpr float kRunAwayZ = 50.0f;
// Shared by ordinary units, bosses and bonus targets through DotMaterial, so a change here
// recolours the whole enemy side.
const char* const kEnemyDot = "#5c1d1d";

// Health and damage of a single unit, not of its team; StrengthOf does the multiplication.
struct Stats {
    float hp = 0;
    float damage = 0;
};
// Keyed by unit id. ReadStats has to fill it before Generate runs, since every unit, the bonus
// targets and the strength sums look their values up here through StatsOf.
std::map<int, Stats> gStats;

// Numbers as the nearest double with three decimals (and no "-0.0"), so files show 0.2, not 0.20000000298.
double Num(float v) {
    // Widening to double before rounding is what shortens the output: 0.2f times 1000 rounds to
    // 200, and 200 / 1000 is the double that prints as 0.2. Anything finer than a thousandth is
    // lost.
    const double r = std::round(static_cast<double>(v) * 1000.0) / 1000.0;
    // Negative zero compares equal to 0.0, so this swaps it for the plain one. It does occur:
    // EnemyTeam negates spot.z, which is 0 for the giant, and a value like -0.0004 rounds to it as
    // well.
    return r == 0.0 ? 0.0 : r;
}

// Every vector goes through Num here, so callers can pass raw float results without rounding them
// first.
Json Vec(float x, float y, float z) {
    return Json::array({Num(x), Num(y), Num(z)});
}

// The reference points into kKinds, which lives as long as the program, so callers may keep it.
const KindSpec& Kind(int kind) {
    for (const KindSpec& k : kKinds)
        if (k.kind == kind) return k;
    // Reached when a team list has a mistyped id, such as 801 giving kind 8. The exception ends
    // Generate and main reports it.
    throw std::runtime_error("no unit kind " + std::to_string(kind));
}

// A missing row stops the run instead of producing a unit with zero health. The reference stays
// valid while the map is only read, which holds once ReadStats is done.
const Stats& StatsOf(int id) {
    auto it = gStats.find(id);
    if (it == gStats.end())
        throw std::runtime_error("robot.csv has no row for unit id " + std::to_string(id));
    // Callers get the values as read from the table; rounding happens only when Num writes them
    // out.
    return it->second;
}

// Level 1 gives 1, level 3 gives 1.08 squared = 1.1664 and level 7 gives about 1.587. The
// catalogue unit keeps its level-1 body; the scale is applied by the placeholder that stands for
// it.
float LevelScale(int level) {
    return std::pow(kLevelGrowth, static_cast<float>(level - 1));
}

// For example 302 becomes "Giant_302". The catalogue file, the unit inside it and the placeholders
// in the formations all take their name from here, which is what keeps the three in step.
std::string UnitName(int id) {
    return std::string(Kind(id / 100).name) + "_" + std::to_string(id);
}

Json DotMaterial() {
    return {{"name", "EnemyDot"}, {"color", kEnemyDot}};
}

/// The unit as it stands in the catalogue: facing and walking along -z, on the AI side, tagged "AI".
Json EnemyUnit(int id) {
    // Both lookups throw on an unknown id, so no half-filled unit is ever written.
    const KindSpec& k = Kind(id / 100);
    const int level = id % 100;
    const Stats& stats = StatsOf(id);
    // Puts the bottom of the capsule on the ground at y = 0. A lying capsule is only as high as
    // its radius on either side, so the dog's centre is at 0.17, while an upright officer of
    // height 0.9 has it at 0.45.
    const float centerY = k.direction == 2 ? k.radius : k.height / 2;

    Json unit = Json::object();
    unit["name"] = UnitName(id);
    unit["layer"] = "AI";
    unit["tag"] = "AI";
    Json components = Json::array();
    // mCurrentHp repeats mHP so that the unit starts at full health; change them together.
    // mForceDirection points along -z, towards the player's side.
    components.push_back({{"type", k.unitClass},
                          {"mUnitID", id},
                          {"mRobotUnitType", k.unitType},
                          {"mLevel", level},
                          {"mHP", Num(stats.hp)},
                          {"mDamage", Num(stats.damage)},
                          {"mCurrentHp", Num(stats.hp)},
                          {"mAttackCD", Num(kUnitAttackCD)},
                          {"mForceDirection", Vec(0, 0, -1)},
                          {"mAwardBossPos", Vec(0, 0, kRunAwayZ)},
                          {"mDotMat", DotMaterial()}});
    // Kinematic, with rotation frozen, so physics forces do not push or topple the unit; the
    // NavMeshAgent added below is there to move it.
    components.push_back({{"type", "Rigidbody"},
                          {"mass", Num(k.mass)},
                          {"isKinematic", true},
                          {"constraints", Json::array({"FreezeRotation"})}});
    components.push_back({{"type", "CapsuleCollider"},
                          {"radius", Num(k.radius)},
                          {"height", Num(k.height)},
                          {"direction", k.direction},
                          {"center", Vec(0, centerY, 0)}});
    components.push_back({{"type", "NavMeshAgent"}});
    components.push_back({{"type", "Animator"}, {"controller", "Unit"}});
    // Relays the ready and attack animation events to the unit.
    components.push_back({{"type", "RobotMesh"}});
    // Scheme and level go to the look separately from the id, so the level here has to match
    // mLevel above; both come from the same local.
    components.push_back(
        {{"type", "UnitLook"}, {"mScheme", "Enemy"}, {"mKind", k.unitType}, {"mLevel", level}});
    unit["components"] = components;

    Json children = Json::array();
    // Starts inactive, at the height of the body's centre and just behind it, as local +z is the
    // front.
    children.push_back({{"name", "PerfectTail"}, {"active", false}, {"position", Vec(0, centerY, -0.2f)}});
    // Only kinds 2, 6 and 7 have one. It sits at nine tenths of the height and in front of the
    // body: for the chair thrower 0.9 * 0.9 = 0.81 up and 0.25 forward.
    if (k.hasFirePoint)
        children.push_back({{"name", "FirePoint"}, {"position", Vec(0, k.height * 0.9f, 0.25f)}});
    unit["children"] = children;
    return unit;
}

// ---------------------------------------------------------------------------------------------------------
// Bosses

/// An attack animation of a boss: its trigger, and which hit events it carries at which normalized time.
struct BossAttack {
    // Serves as the parameter, the state name and the transition target in BossController, so it
    // must be unique within a boss and listed in kBossTriggers, or the transition would test an
    // undeclared parameter.
    const char* trigger;
    // Times are fractions of the swing: 0.5 of a state of length 1.5 is 0.75. Keep them ascending
    // and below 1, where BossController appends BossAttackFinish.
    std::vector<std::pair<float, const char*>> hits;
};

/// One boss class: its body, the named points its blows start from, and its attack animations.
struct BossClassSpec {
    // The key of BossClass, the component type of the unit and the suffix of its controller file,
    // "Boss_" plus this name. BossUnit and Generate build that file name separately, so the two
    // must stay alike.
    const char* unitClass;
    float radius;
    float height;
    float mass;
    // Only x and z are given because BossUnit sets the height itself, at 0.4 of the boss's height:
    // 1.52 for the RobotFireDemon, which is 3.8 high.
    std::vector<std::pair<const char*, Spot>> points;  // name, (x, z) at the boss's chest height
    // Each name becomes an inactive child at the boss's front edge, just above the ground.
    std::vector<const char*> effects;                  // particle children
    std::vector<BossAttack> attacks;
};

// Each class appears once and may serve several bosses: RobotGolem is Boss01, Boss09, Boss17 and a
// stage boss, all sharing one body and one controller. BossRobot shows an attack with two blows in
// one swing, at 0.35 and 0.7.
const std::vector<BossClassSpec> kBossClasses = {
    {"BossAlienHorror",
     1.1f,
     3.2f,
     12,
     {{"FrontPoint", {0, 1.6f}}},
     {"HitGroundParticle"},
     {{"Attack", {{0.55f, "BossAttack3Hit"}}},
      {"Attack_Left", {{0.5f, "BossAttack1Hit"}}},
      {"Attack_Right", {{0.5f, "BossAttack1Hit"}}}}},
    {"BossAlienSerpent",
     1.0f,
     3.4f,
     12,
     {{"LeftHandPoint", {-1.2f, 1.2f}}, {"RightHandPoint", {1.2f, 1.2f}}},
     {"HitGroundParticle"},
     {{"Attack", {{0.55f, "BossAttack3Hit"}}},
      {"Attack_Left", {{0.5f, "BossAttack1Hit"}}},
      {"Attack_Right", {{0.5f, "BossAttack2Hit"}}}}},
    {"RobotFireDemon",
     1.3f,
     3.8f,
     16,
     {{"LeftHandPoint", {-1.5f, 1.4f}}, {"RightHandPoint", {1.5f, 1.4f}}},
     {"HitGroundParticle"},
     {{"Attack", {{0.55f, "BossAttack3Hit"}}},
      {"Attack_Left", {{0.5f, "BossAttack1Hit"}}},
      {"Attack_Right", {{0.5f, "BossAttack2Hit"}}}}},
    {"RobotGolem", 1.2f, 3.0f, 16, {}, {"HitGroundParticle"}, {{"Attack", {{0.55f, "BossAttack1Hit"}}}}},
    {"BossMetalon",
     1.0f,
     2.8f,
     12,
     {},
     {},
     {{"Attack1", {{0.5f, "BossAttack1Hit"}}}, {"Attack2", {{0.55f, "BossAttack2Hit"}}}}},
    {"BossToonLizard",
     1.0f,
     2.6f,
     12,
     {{"FrontArea", {0, 2.0f}}},
     {"HitGroundParticle"},
     {{"Attack1", {{0.5f, "BossAttack1Hit"}}}, {"Attack2", {{0.55f, "BossAttack2Hit"}}}}},
    {"BossSpiderlingVenom",
     1.2f,
     1.6f,
     10,
     {{"FrontArea", {0, 1.6f}}},
     {},
     {{"Attack1", {{0.45f, "BossAttack1Hit"}}}}},
    {"BossRobot",
     1.0f,
     3.0f,
     12,
     {{"LeftPoint", {-1.1f, 1.0f}}, {"RightPoint", {1.1f, 1.0f}}},
     {"Effect_01", "Effect_02"},
     {{"Attack", {{0.35f, "BossAttack1Hit"}, {0.7f, "BossAttack2Hit"}}}}},
};

// Every controller declares the whole list, including triggers it has no transition for:
// RobotGolem's only reacts to Walk, Attack and Die. A new attack trigger in kBossClasses has to be
// added here too.
const std::vector<const char*> kBossTriggers = {"Walk",    "Attack",  "Attack_Left", "Attack_Right",
                                                "Attack1", "Attack2", "Die"};

/// Bosses carry the id of a level-7 giant: the melee rules treat id level 7 as a large target, and the
/// stat table has the row, so a lookup never comes back empty (their stats are the template's).
constexpr int kBossUnitId = 307;
// Must agree with the level part of kBossUnitId, 307 % 100 = 7.
constexpr int kBossLevel = 7;
// Bosses also start with this as mCurrentCD, while a bonus target gets only the mAttackCD.
constexpr float kBossAttackCD = 2.0f;
/// Force along the way to the target; bosses steer by force, not by the nav mesh.
constexpr float kBossForceFator = 40.0f;

// Comparing a std::string with a const char* compares the text, not the pointers, so names built
// at run time match as well.
const BossClassSpec& BossClass(const std::string& name) {
    for (const BossClassSpec& b : kBossClasses)
        if (name == b.unitClass) return b;
    // Stops the run when a boss table names a class that kBossClasses does not describe.
    throw std::runtime_error("no boss class " + name);
}

// Health and damage come from the caller's table, never from robot.csv, although the unit carries
// id 307. The result is used in two ways: as a catalogue entry that a placeholder names, and
// directly inside the formations of kStageBosses.
Json BossUnit(const std::string& name, const std::string& boss_class, float hp, float damage) {
    const BossClassSpec& b = BossClass(boss_class);
    Json unit = Json::object();
    unit["name"] = name;
    unit["layer"] = "AI";
    unit["tag"] = "AI";
    // Unlike ordinary units, a boss has no NavMeshAgent and no RobotMesh; it gets mForceFator,
    // drag and zero friction instead because it moves by force. Adding an agent would set a second
    // mover on the same body.
    unit["components"] =
        Json::array({{{"type", b.unitClass},
                      {"mUnitID", kBossUnitId},
                      {"mRobotUnitType", "boss"},
                      {"mLevel", kBossLevel},
                      {"mHP", Num(hp)},
                      {"mDamage", Num(damage)},
                      {"mCurrentHp", Num(hp)},
                      {"mAttackCD", Num(kBossAttackCD)},
                      {"mCurrentCD", Num(kBossAttackCD)},
                      {"mForceDirection", Vec(0, 0, -1)},
                      {"mForceFator", Num(kBossForceFator)},
                      {"mAwardBossPos", Vec(0, 0, kRunAwayZ)},
                      {"mDotMat", DotMaterial()}},
                     {{"type", "Rigidbody"},
                      {"mass", Num(b.mass)},
                      {"drag", 2},
                      // A boss steers by a steady force, which ground friction would swallow whole.
                      {"friction", 0},
                      {"isKinematic", true},
                      {"constraints", Json::array({"FreezeRotation"})}},
                     {{"type", "CapsuleCollider"},
                      {"radius", Num(b.radius)},
                      {"height", Num(b.height)},
                      {"direction", 1},
                      {"center", Vec(0, b.height / 2, 0)}},
                     {{"type", "Animator"}, {"controller", std::string("Boss_") + b.unitClass}},
                     {{"type", "UnitLook"}, {"mScheme", "Boss"}, {"mKind", "boss"}, {"mLevel", kBossLevel}}});
    // All children are in the boss's own frame, so a positive z lies in front of it whichever way
    // the boss is turned.
    Json children = Json::array();
    children.push_back(
        {{"name", "PerfectTail"}, {"active", false}, {"position", Vec(0, b.height / 2, -b.radius)}});
    // Names come straight from the class table and must match what that boss class looks for, such
    // as LeftHandPoint or FrontArea; a class without points, like RobotGolem, simply gets none.
    for (const auto& [point, at] : b.points)
        children.push_back({{"name", point}, {"position", Vec(at.x, b.height * 0.4f, at.z)}});
    // Lifted 0.05 so that the effect does not lie in the ground surface, and inactive until
    // something switches it on.
    for (const char* effect : b.effects)
        children.push_back({{"name", effect}, {"active", false}, {"position", Vec(0, 0.05f, b.radius)}});
    unit["children"] = children;
    return unit;
}

/// The boss's state machine: idle until it walks, attack swings whose hit events fire at the blow and end
/// with BossAttackFinish, and a death that ends with BossDieFinish.
Json BossController(const BossClassSpec& b) {
    // The triggers are declared first; every condition below refers to one of them by name.
    Json parameters = Json::array();
    for (const char* t : kBossTriggers)
        parameters.push_back({{"name", t}, {"type", "trigger"}});
    // Both loop and carry no events, so a boss that stands or walks raises no hit or finish calls.
    Json states = Json::array({{{"name", "Idle"}, {"length", 1.5}, {"loop", true}},
                               {{"name", "Walk"}, {"length", 1.0}, {"loop", true}}});
    // The states from which a boss can still die or start a swing. It grows with each attack
    // below, and Die is deliberately never added, so no transition leads out of death or starts it
    // a second time.
    std::vector<std::string> alive = {"Idle", "Walk"};
    for (const BossAttack& a : b.attacks) {
        Json events = Json::array();
        for (const auto& [time, hit] : a.hits)
            events.push_back({{"time", Num(time)}, {"handler", hit}});
        // Comes after the hits, so events stay in time order and the finish is raised when the
        // swing is complete. For BossRobot the list is 0.35, 0.7 and 1.0.
        events.push_back({{"time", 1.0}, {"handler", "BossAttackFinish"}});
        states.push_back({{"name", a.trigger}, {"length", 1.5}, {"events", events}});
        // Without this a boss could neither die nor start another attack in the middle of this
        // swing.
        alive.push_back(a.trigger);
    }
    // Does not loop, and its only event marks the end of the animation, so the boss's death is
    // completed by BossDieFinish rather than at the moment health runs out.
    states.push_back({{"name", "Die"},
                      {"length", 1.6},
                      {"events", Json::array({{{"time", 1.0}, {"handler", "BossDieFinish"}}})}});

    // Built only now because the sources need the complete alive list.
    Json transitions = Json::array();
    transitions.push_back({{"from", alive},
                           {"to", "Die"},
                           {"conditions", Json::array({{{"parameter", "Die"}}})},
                           {"blend", 0.1}});
    // Each attack can begin from any living state, another swing included. The toSelf flag lets
    // the same trigger restart its own swing; for RobotGolem, with a single attack, that is the
    // only way one swing can follow another directly.
    for (const BossAttack& a : b.attacks)
        transitions.push_back({{"from", alive},
                               {"to", a.trigger},
                               {"conditions", Json::array({{{"parameter", a.trigger}}})},
                               {"toSelf", true},
                               {"blend", 0.15}});
    // Attack states are left out on purpose: a Walk trigger must not cut a swing short before its
    // hit and finish events.
    transitions.push_back({{"from", Json::array({"Idle", "Walk"})},
                           {"to", "Walk"},
                           {"conditions", Json::array({{{"parameter", "Walk"}}})},
                           {"blend", 0.2}});
    // No condition here, only the exit time: a swing that plays to its end goes to Walk by itself.
    // Idle is only the starting state; nothing returns to it.
    for (const BossAttack& a : b.attacks)
        transitions.push_back({{"from", a.trigger}, {"to", "Walk"}, {"exitTime", 1.0}, {"blend", 0.2}});
    // The keys and their order are those of the file, as ordered_json writes members in the order
    // they were added.
    return {
        {"parameters", parameters}, {"default", "Idle"}, {"states", states}, {"transitions", transitions}};
}

/// The bonus target: a giant-sized figure that never attacks and runs away after the countdown.
constexpr int kAwardBossUnitId = 306;
/// Above 9, so that it pays its bonus when killed.
constexpr int kAwardBossLevel = 10;

// A mix of two sources: health comes from the bonus table, damage from the robot.csv row of id
// 306, which therefore has to exist. The body is fixed in the code, the same for every bonus
// target.
Json AwardBossUnit(const std::string& name, float hp) {
    const Stats& stats = StatsOf(kAwardBossUnitId);
    Json unit = Json::object();
    unit["name"] = name;
    unit["layer"] = "AI";
    unit["tag"] = "AI";
    // The component level is 10 for the payout, but the look uses level 6, that of the id. It
    // moves and is animated like an ordinary unit (NavMeshAgent, the shared "Unit" controller,
    // RobotMesh), so no Boss_ controller is written for it.
    unit["components"] =
        Json::array({{{"type", "RobotAwardBoss"},
                      {"mUnitID", kAwardBossUnitId},
                      {"mRobotUnitType", "Fatty"},
                      {"mLevel", kAwardBossLevel},
                      {"mHP", Num(hp)},
                      {"mDamage", Num(stats.damage)},
                      {"mCurrentHp", Num(hp)},
                      {"mAttackCD", Num(kBossAttackCD)},
                      {"mForceDirection", Vec(0, 0, -1)},
                      {"mIsAwardBoss", true},
                      {"mAwardBossPos", Vec(0, 0, kRunAwayZ)},
                      {"mDotMat", DotMaterial()}},
                     {{"type", "Rigidbody"},
                      {"mass", 8},
                      {"isKinematic", true},
                      {"constraints", Json::array({"FreezeRotation"})}},
                     {{"type", "CapsuleCollider"},
                      {"radius", 0.7},
                      {"height", 2.0},
                      {"direction", 1},
                      {"center", Vec(0, 1.0f, 0)}},
                     {{"type", "NavMeshAgent"}},
                     {{"type", "Animator"}, {"controller", "Unit"}},
                     {{"type", "RobotMesh"}},
                     {{"type", "UnitLook"}, {"mScheme", "Bonus"}, {"mKind", "Fatty"}, {"mLevel", 6}}});
    // Half the collider's height and one collider radius behind, so these numbers follow the 2.0
    // and 0.7 above.
    unit["children"] =
        Json::array({{{"name", "PerfectTail"}, {"active", false}, {"position", Vec(0, 1.0f, -0.7f)}}});
    return unit;
}

// ---------------------------------------------------------------------------------------------------------
// Formations

/// "2x 101, 102" -> {101, 101, 102}
std::vector<int> Teams(const std::string& text) {
    // Keeps the written order, which FormationTeams relies on within a kind. An empty text gives
    // an empty list, as the loop finds no item.
    std::vector<int> out;
    std::stringstream ss(text);
    for (std::string item; std::getline(ss, item, ',');) {
        // Drops the blank after a comma. An item of blanks only becomes empty, and std::stoi then
        // throws, so a doubled comma stops the run.
        item.erase(0, item.find_first_not_of(' '));
        int count = 1;
        // The count is optional. In "3x 101" the match is at position 1, so "3" is the count and
        // the id starts two characters later; "303" has no match and counts once. The blank after
        // the x is required.
        if (const auto x = item.find("x "); x != std::string::npos) {
            count = std::stoi(item.substr(0, x));
            item = item.substr(x + 2);
        }
        // A count of zero adds nothing, while an id without digits throws.
        for (int i = 0; i < count; ++i)
            out.push_back(std::stoi(item));
    }
    return out;
}

// The name is used both for the file and inside the formation; the teams text is read by Teams.
struct WaveSpec {
    const char* name;
    const char* teams;
};

// Order matters twice. Total health must rise from each entry to the next or WriteClimb stops the
// run, and within a kind the order of the teams decides who stands where in the rows.
const std::vector<WaveSpec> kWaves = {
    {"Wave01", "3x 101"},
    {"Wave02", "2x 102, 2x 202, 3x 302, 303"},
    {"Wave03", "2x 103, 2x 104, 203, 3x 204, 2x 303, 304, 3x 403, 2x 503"},
    {"Wave04", "103, 2x 104, 203, 2x 204, 303, 2x 304, 2x 403, 404, 3x 503, 504"},
    {"Wave05", "3x 104, 3x 204, 2x 304, 2x 403, 2x 404, 2x 503, 504, 602"},
    {"Wave06", "3x 104, 3x 204, 303, 2x 304, 403, 2x 404, 2x 503, 504, 2x 603"},
    {"Wave07", "3x 104, 3x 204, 3x 304, 403, 3x 404, 503, 504, 2x 604"},
    {"Wave08", "3x 104, 3x 204, 3x 304, 403, 3x 404, 2x 503, 504, 2x 604"},
    {"Wave09", "2x 104, 105, 3x 204, 3x 304, 2x 404, 3x 503, 2x 504, 2x 604, 2x 703"},
    {"Wave10", "2x 104, 2x 105, 3x 204, 3x 304, 2x 404, 503, 4x 504, 2x 604, 2x 703"},
    {"Wave11", "2x 104, 105, 2x 204, 205, 2x 304, 305, 2x 404, 405, 504, 505, 604, 605, 2x 704"},
    {"Wave12", "104, 2x 105, 204, 2x 205, 304, 2x 305, 2x 404, 405, 2x 504, 505, 604, 605, 704, 705"},
    {"Wave13", "104, 2x 105, 204, 2x 205, 304, 2x 305, 404, 2x 405, 504, 2x 505, 604, 605, 704, 705"},
    {"Wave14", "3x 105, 3x 205, 304, 2x 305, 404, 2x 405, 504, 2x 505, 604, 2x 605, 2x 705"},
    {"Wave15", "3x 105, 3x 205, 3x 305, 3x 405, 3x 505, 604, 2x 605, 2x 705"},
    {"Wave16", "3x 105, 3x 205, 3x 305, 3x 405, 3x 505, 3x 605, 3x 705"},
    {"Wave17", "2x 105, 107, 3x 205, 3x 305, 3x 405, 3x 505, 3x 605, 3x 705"},
    {"Wave18", "3x 105, 107, 2x 205, 207, 3x 305, 3x 405, 3x 505, 3x 605, 3x 705"},
    {"Wave19", "3x 105, 107, 2x 205, 207, 2x 305, 307, 3x 405, 3x 505, 3x 605, 3x 705"},
    {"Wave20", "3x 105, 107, 2x 205, 207, 2x 305, 307, 2x 405, 407, 3x 505, 3x 605, 3x 705"},
    {"Wave21", "3x 105, 107, 2x 205, 207, 2x 305, 307, 2x 405, 407, 2x 505, 507, 3x 605, 3x 705"},
    {"Wave22", "3x 105, 107, 2x 205, 207, 2x 305, 307, 2x 405, 407, 2x 505, 507, 2x 605, 607, 3x 705"},
    {"Wave23", "3x 105, 107, 2x 205, 207, 2x 305, 307, 2x 405, 407, 2x 505, 507, 2x 605, 607, 2x 705, 707"},
    {"Wave24",
     "2x 105, 2x 107, 2x 205, 207, 2x 305, 307, 2x 405, 407, 2x 505, 507, 2x 605, 607, 2x 705, 707"},
    {"Wave25",
     "2x 105, 2x 107, 205, 2x 207, 2x 305, 307, 2x 405, 407, 2x 505, 507, 2x 605, 607, 2x 705, 707"},
    {"Wave26",
     "2x 105, 2x 107, 205, 2x 207, 305, 2x 307, 2x 405, 407, 2x 505, 507, 2x 605, 607, 2x 705, 707"},
    {"Wave27",
     "2x 105, 2x 107, 205, 2x 207, 305, 2x 307, 405, 2x 407, 2x 505, 507, 2x 605, 607, 2x 705, 707"},
    {"Wave28",
     "2x 105, 2x 107, 205, 2x 207, 305, 2x 307, 405, 2x 407, 505, 2x 507, 2x 605, 607, 2x 705, 707"},
    {"Wave29",
     "105, 2x 107, 205, 2x 207, 305, 2x 307, 405, 2x 407, 505, 2x 507, 2x 605, 607, 2x 705, 707, 107"},
    {"Wave30",
     "2x 107, 205, 2x 207, 305, 2x 307, 405, 2x 407, 505, 2x 507, 2x 605, 607, 2x 705, 707, 107, 107"},
};

/// Chapter 1 climbs from level 11 to 59 a step every wave level (level_01.csv names the step, or the wave
/// itself where it is one; the comment gives the levels): never weaker than the level before and a little
/// stronger every level or two, at the pace the bot's army grows, so that no level is a wall and none a
/// walk-over. A step is its wave with teams raised, lowered, added or taken out (11 and 12 are built from
/// Wave03's teams); the other chapters play the waves themselves.
const std::vector<WaveSpec> kSteps = {
    {"Wave02a", "4x 103, 2x 203, 2x 204, 2x 303, 304, 3x 403"},                                    // 11
    {"Wave02b", "2x 103, 2x 104, 203, 3x 204, 2x 303, 304, 2x 403"},                               // 12
    {"Wave03a", "2x 103, 2x 104, 203, 3x 204, 2x 303, 304, 3x 403, 503"},                          // 13
    {"Wave03b", "2x 103, 2x 104, 2x 203, 2x 204, 2x 303, 304, 3x 403, 2x 503"},                    // 14
    {"Wave03c", "2x 103, 2x 104, 203, 3x 204, 2x 303, 304, 4x 403, 2x 503"},                       // 16
    {"Wave03d", "2x 103, 2x 104, 4x 204, 2x 303, 304, 3x 403, 503, 504"},                          // 18
    {"Wave04a", "2x 103, 104, 203, 2x 204, 303, 2x 304, 2x 403, 404, 3x 503, 504"},                // 19
    {"Wave04b", "103, 2x 104, 203, 2x 204, 303, 2x 304, 403, 2x 404, 3x 503, 504"},                // 22,23
    {"Wave04c", "3x 104, 203, 2x 204, 303, 2x 304, 2x 403, 404, 3x 503, 504"},                     // 24
    {"Wave05a", "3x 104, 3x 204, 2x 304, 2x 403, 2x 404, 3x 503, 504, 602"},                       // 25,26
    {"Wave05b", "3x 104, 3x 204, 2x 304, 2x 403, 2x 404, 503, 2x 504, 602"},                       // 28,29
    {"Wave06a", "3x 104, 203, 2x 204, 303, 2x 304, 403, 2x 404, 503, 2x 504, 2x 603"},             // 31,32,33
    {"Wave06b", "3x 104, 3x 204, 303, 2x 304, 403, 2x 404, 503, 2x 504, 2x 603"},                  // 34,35
    {"Wave06c", "3x 104, 3x 204, 303, 2x 304, 403, 2x 404, 3x 504, 2x 603"},                       // 36
    {"Wave07a", "3x 104, 3x 204, 3x 304, 4x 404, 503, 504, 603, 604"},                             // 41
    {"Wave08a", "3x 104, 3x 204, 3x 304, 4x 404, 2x 503, 504, 2x 604"},                            // 45,46
    {"Wave08b", "3x 104, 3x 204, 3x 304, 4x 404, 2x 503, 2x 504, 2x 604"},                         // 48,49
    {"Wave09a", "2x 104, 105, 3x 204, 3x 304, 2x 404, 2x 503, 3x 504, 2x 604, 2x 703"},            // 51
    {"Wave09b", "2x 104, 105, 3x 204, 3x 304, 2x 404, 503, 3x 504, 505, 2x 604, 2x 703"},          // 52
    {"Wave09c", "2x 104, 105, 3x 204, 3x 304, 2x 404, 503, 2x 504, 2x 505, 2x 604, 2x 703"},       // 53
    {"Wave10a", "2x 104, 2x 105, 3x 204, 3x 304, 2x 404, 503, 3x 504, 505, 2x 604, 2x 703"},       // 54
    {"Wave10b", "2x 104, 2x 105, 3x 204, 3x 304, 404, 405, 4x 504, 505, 2x 604, 2x 703"},          // 55
    {"Wave10c", "2x 104, 2x 105, 3x 204, 3x 304, 404, 405, 503, 2x 504, 2x 505, 2x 604, 2x 703"},  // 56
    {"Wave10d", "2x 104, 2x 105, 3x 204, 3x 304, 404, 405, 2x 504, 3x 505, 2x 604, 2x 703"},       // 58
    {"Wave10e", "2x 104, 2x 105, 3x 204, 3x 304, 2x 405, 2x 504, 3x 505, 2x 604, 2x 703"},         // 59
};

// Health and damage are final values for the single boss figure; the escorts are ordinary teams
// and take theirs from robot.csv.
struct BossSpec {
    const char* name;
    const char* bossClass;
    float hp;
    float damage;
    const char* escorts;
};

// No climb check runs over this table, and the values do not rise throughout: health goes from
// 12700 at Boss03 to 12400 at Boss04, and damage from 6670 at Boss06 to 3098 at Boss07. Escorts of
// up to 24 teams fill three rows and end at z 8.2, clear of the boss at 10.6; a fourth row would
// stand at 9.8.
const std::vector<BossSpec> kBosses = {
    {"Boss01", "RobotGolem", 3500, 177, "101, 102"},
    {"Boss02", "BossMetalon", 11700, 1000,
     "2x 103, 2x 104, 2x 203, 2x 204, 2x 303, 304, 2x 403, 404, 2x 503"},
    {"Boss03", "BossToonLizard", 12700, 1010,
     "2x 103, 2x 104, 2x 203, 2x 204, 2x 303, 304, 2x 403, 404, 2x 503"},
    {"Boss04", "BossSpiderlingVenom", 12400, 3520,
     "3x 104, 3x 204, 2x 304, 2x 403, 2x 404, 3x 503, 504, 602"},
    {"Boss05", "RobotFireDemon", 10300, 1670,
     "3x 104, 3x 204, 303, 2x 304, 403, 2x 404, 2x 503, 504, 2x 603"},
    {"Boss06", "BossAlienSerpent", 14400, 6670,
     "2x 104, 105, 3x 204, 3x 304, 2x 404, 3x 503, 2x 504, 2x 604, 2x 703"},
    {"Boss07", "BossAlienHorror", 63800, 3098, "2x 104, 105, 2x 204, 205, 2x 304, 305"},
    {"Boss08", "BossRobot", 84500, 3771, "104, 2x 105, 204, 2x 205, 304, 2x 305"},
    {"Boss09", "RobotGolem", 104900, 4581, "3x 105, 3x 205, 3x 305, 405"},
    {"Boss10", "BossMetalon", 109400, 4848, "3x 105, 3x 205, 3x 305, 405"},
    {"Boss11", "BossToonLizard", 146100, 5879, "3x 105, 107, 2x 205, 207, 3x 305, 405"},
    {"Boss12", "BossSpiderlingVenom", 198400, 6986, "3x 105, 107, 2x 205, 207, 2x 305, 307, 405"},
    {"Boss13", "RobotFireDemon", 219900, 7695, "3x 105, 107, 2x 205, 207, 2x 305, 307, 405"},
    {"Boss14", "BossAlienSerpent", 239900, 9135, "3x 105, 107, 2x 205, 207, 2x 305, 307, 405"},
    {"Boss15", "BossAlienHorror", 270500, 10354, "2x 105, 2x 107, 205, 2x 207, 2x 305, 307, 405"},
    {"Boss16", "BossRobot", 307800, 10796, "2x 105, 2x 107, 205, 2x 207, 305, 2x 307, 405"},
    {"Boss17", "RobotGolem", 344200, 12170, "2x 105, 2x 107, 205, 2x 207, 305, 2x 307, 405"},
    {"Boss18", "BossMetalon", 385600, 13630, "2x 105, 2x 107, 205, 2x 207, 305, 2x 307, 405"},
};

// Has no damage column because AwardBossUnit takes the damage from robot.csv.
struct BonusSpec {
    const char* name;
    float hp;
    const char* guards;
};

// Guards are placed like any formation, in rows from the front, with the target behind them. A
// single team, as in Bonus01, stands exactly in the middle.
const std::vector<BonusSpec> kBonuses = {
    {"Bonus01", 40000, "101"},
    {"Bonus02", 73100, "2x 103, 104"},
    {"Bonus03", 191200, "2x 104, 105, 204"},
    {"Bonus04", 328100, "3x 105, 2x 205"},
    {"Bonus05", 659800, "3x 105, 107, 205"},
};

/// The three formations of BattleBuilder::AddBoss, a scene control that loads them without replacing
/// placeholders: the boss stands in them itself, with its chapter-1 counterpart's values.
struct StageBossSpec {
    // Also the file name under templates/Enemy, so it must not equal a wave, step, boss or bonus
    // name, or one file would replace the other.
    const char* name;
    const char* bossClass;
    float hp;
    float damage;
};

// These formations hold the boss alone, with no escort teams.
const std::vector<StageBossSpec> kStageBosses = {
    {"stage_polygen_metalon", "BossMetalon", 2200, 245},
    {"stage_fire_demon", "RobotFireDemon", 24400, 991},
    {"stage_polygen_golem", "RobotGolem", 1200, 202},
};

// The distance between neighbours in a row and also between rows. The block body is 1.4 wide and
// deep at every level, so 0.2 stays free between teams; a smaller spacing would soon make the
// blocks overlap.
constexpr float kSlotSpacing = 1.6f;
// A full row spans -5.6 to 5.6 between team centres, or 6.3 either way with the blocks, which fits
// the field's half width of 8.
constexpr int kRowSlots = 8;
/// The front row of a formation, nearest the player; further rows stand behind it (+z).
constexpr float kFrontRowZ = 5.0f;
/// Where a boss or a bonus target stands: centred behind its escort.
constexpr float kLeaderZ = 10.6f;

// The block body of a whole team. Only its height follows the level; the footprint stays fixed so
// that kSlotSpacing suits every team.
Json RobotRoot(const KindSpec& k, int level) {
    const float s = LevelScale(level);
    // The height is rounded before it is halved, so the centre belongs to the height actually
    // written: an officer team at level 3 has 0.9 * 1.1664 = 1.04976, written as 1.05 with the
    // centre at 0.525. A lying dog is as high as its diameter.
    const float blockHeight = static_cast<float>(Num((k.direction == 2 ? 2 * k.radius : k.height) * s));
    return {{"name", "robot_root"},
            {"layer", "Block"},
            {"components", Json::array({{{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}},
                                        {{"type", "BoxCollider"},
                                         {"size", Vec(1.4f, blockHeight, 1.4f)},
                                         {"center", Vec(0, blockHeight / 2, 0)}},
                                        {{"type", "RobotTeamCollider"}}})}};
}

// The name is the link to the catalogue and must equal that of an EnemyUnit file. The half turn
// about y makes the unit's local front face -z, and the position is relative to the team that
// holds it.
Json Placeholder(const std::string& unit_name, float x, float z, float scale) {
    return {{"name", unit_name},
            {"position", Vec(x, 0, z)},
            {"rotation", Vec(0, 180, 0)},
            {"scale", Num(scale)},
            {"components", Json::array({{{"type", "RobotEnemyPlaceholder"}}})}};
}

/// An enemy team of `id` at (x, z): its block body and one placeholder per unit, the team's front towards -z.
Json EnemyTeam(int index, int id, float x, float z) {
    // An unknown kind throws here, before anything of the team is built.
    const KindSpec& k = Kind(id / 100);
    const int level = id % 100;
    const float s = LevelScale(level);
    // Large enough for any two ints: the fixed text, two numbers of up to 11 characters and the
    // terminator need 29. Team 1 with id 101 becomes "Team_01_101".
    char name[32];
    std::snprintf(name, sizeof name, "Team_%02d_%d", index, id);
    // The block body is the first child and the units follow it.
    Json children = Json::array({RobotRoot(k, level)});
    // The layouts have their front at +z, but an enemy team faces -z, so z changes sign. At level
    // 3 the chair thrower's front spot (0, 0.36) lands at z = -0.36 * 1.1664, written as -0.42.
    // Offsets and figures take the same scale, so they keep their proportions.
    for (const Spot& spot : k.spots)
        children.push_back(Placeholder(UnitName(id), spot.x * s, -spot.z * s, s));
    // The team itself is neither turned nor scaled; both are done on the placeholders.
    return {{"name", name},
            {"layer", "AI"},
            {"position", Vec(x, 0, z)},
            {"components", Json::array({{{"type", "RobotTeamEnemy"},
                                         {"mTeamID", id},
                                         {"mTeamName", k.teamName},
                                         {"mForceDirection", Vec(0, 0, -1)}}})},
            {"children", children}};
}

/// A team around one leader (boss or bonus target): no block body, the leader's placeholder or the leader
/// itself.
Json LeaderTeam(int id, const std::string& team_name, Json leader) {
    // The leader is a child at the team's origin, so kLeaderZ alone decides where it stands. It is
    // taken by value and moved in, since a stage boss is a whole unit and not just a placeholder.
    return {{"name", team_name},
            {"layer", "AI"},
            {"position", Vec(0, 0, kLeaderZ)},
            {"components", Json::array({{{"type", "RobotTeamEnemy"},
                                         {"mTeamID", id},
                                         {"mTeamName", team_name},
                                         {"mForceDirection", Vec(0, 0, -1)}}})},
            {"children", Json::array({std::move(leader)})}};
}

/// Rows of at most eight teams, 1.6 m apart and centred, melee kinds in front; stronger teams nearer the
/// middle.
std::vector<Json> FormationTeams(std::vector<int> ids) {
    // The position in kFormationKindOrder: 0 for giants, 1 for officers, up to 6 for bombers. A
    // kind missing from that list gets 7 and goes to the very back.
    auto rank = [](int id) {
        return std::find(kFormationKindOrder.begin(), kFormationKindOrder.end(), id / 100) -
               kFormationKindOrder.begin();
    };
    // Has to be stable: teams of one kind compare equal, and their order from the table must
    // survive because it sets their places in the row.
    std::stable_sort(ids.begin(), ids.end(), [&](int a, int b) { return rank(a) < rank(b); });
    std::vector<Json> out;
    // Each pass lays out one row: 17 teams give rows of 8, 8 and 1. With no ids the loop never
    // runs and the result is empty.
    for (size_t first = 0; first < ids.size(); first += kRowSlots) {
        const size_t count = std::min<size_t>(kRowSlots, ids.size() - first);
        // The integer division gives the row number, so rows stand at 5, 6.6 and 8.2.
        const float z = kFrontRowZ + static_cast<float>(first / kRowSlots) * kSlotSpacing;
        for (size_t i = 0; i < count; ++i) {
            // Centres the row on x = 0 whatever its length. With 8 teams the first is at (0 - 3.5)
            // * 1.6 = -5.6, with 1 team at 0. The cast to float comes before halving; an integer
            // division would shift even rows by half a slot.
            const float x = (static_cast<float>(i) - static_cast<float>(count - 1) / 2) * kSlotSpacing;
            // Numbers run on across the rows from 1, which keeps team names within a formation
            // distinct even when the same id appears several times.
            out.push_back(EnemyTeam(static_cast<int>(out.size() + 1), ids[first + i], x, z));
        }
    }
    return out;
}

// Sits at the origin, so the team positions are field positions.
Json Formation(const std::string& name, const std::vector<Json>& teams) {
    return {{"name", name}, {"layer", "AI"}, {"children", teams}};
}

// ---------------------------------------------------------------------------------------------------------
// Stages

struct PropSpec {
    // Names only label the children of one stage; different stages reuse them, such as Rock_1.
    const char* name;
    const char* shape;
    const char* color;
    // The ground surface is at y = 0, so a prop standing on it has y at half its height: the grass
    // stage's Rock_1 is 0.8 high and centred at 0.4.
    float x, y, z;     // centre
    float sx, sy, sz;  // extents
    bool obstacle;
};

// The name becomes the file name and, with "Stage_" in front, the root's name; ground and horizon
// are colours.
struct StageSpec {
    const char* name;
    const char* ground;
    const char* horizon;
    std::vector<PropSpec> props;
};

// The field is x in [-8, 8] and z in [-14, 16]; the grid stands at z -9.6 to -3.2, the enemy at 5 to 11.4.
// Props stand at the sides; the only obstacles are a few at the field's edge between the two sides.
const std::vector<StageSpec> kStages = {
    {"Grass",
     "#6fae4f",
     "#bfe3f2",
     {{"Tree_1_Trunk", "Cylinder", "#7a5230", -10.2f, 1.0f, -6, 0.5f, 2.0f, 0.5f, false},
      {"Tree_1_Crown", "Sphere", "#3f8a3a", -10.2f, 2.6f, -6, 2.2f, 2.0f, 2.2f, false},
      {"Tree_2_Trunk", "Cylinder", "#7a5230", 10.4f, 1.0f, 3, 0.5f, 2.0f, 0.5f, false},
      {"Tree_2_Crown", "Sphere", "#3f8a3a", 10.4f, 2.6f, 3, 2.4f, 2.2f, 2.4f, false},
      {"Tree_3_Trunk", "Cylinder", "#7a5230", -10.6f, 1.0f, 11, 0.5f, 2.0f, 0.5f, false},
      {"Tree_3_Crown", "Sphere", "#468f3d", -10.6f, 2.6f, 11, 2.0f, 1.8f, 2.0f, false},
      {"Bush_1", "Sphere", "#4f9a44", 9.6f, 0.4f, -10, 1.4f, 0.8f, 1.2f, false},
      {"Rock_1", "Box", "#8d8f8a", -7.3f, 0.4f, 0.5f, 1.1f, 0.8f, 1.0f, true},
      {"Rock_2", "Box", "#8d8f8a", 7.3f, 0.35f, -1.0f, 1.0f, 0.7f, 1.2f, true}}},
    {"Desert",
     "#d9b77a",
     "#f3dcae",
     {{"Cactus_1", "Cylinder", "#5e8f47", -10.0f, 1.2f, -4, 0.5f, 2.4f, 0.5f, false},
      {"Cactus_2", "Cylinder", "#5e8f47", 10.2f, 1.0f, 8, 0.45f, 2.0f, 0.45f, false},
      {"Dune_1", "Sphere", "#cfa96a", 10.8f, 0.3f, -8, 3.0f, 0.6f, 2.4f, false},
      {"Sandstone_1", "Box", "#b98a55", -10.4f, 0.9f, 6, 1.8f, 1.8f, 1.6f, false},
      {"Rock_1", "Box", "#a57b4c", -7.3f, 0.45f, -0.5f, 1.2f, 0.9f, 1.1f, true},
      {"Rock_2", "Box", "#a57b4c", 7.3f, 0.4f, 1.5f, 1.0f, 0.8f, 1.0f, true}}},
    {"Snow",
     "#eef3f7",
     "#d7e6f2",
     {{"Pine_1_Trunk", "Cylinder", "#6b4a2f", -10.2f, 0.6f, -5, 0.4f, 1.2f, 0.4f, false},
      {"Pine_1_Crown", "Cone", "#2f6b4f", -10.2f, 2.4f, -5, 2.0f, 2.8f, 2.0f, false},
      {"Pine_2_Trunk", "Cylinder", "#6b4a2f", 10.4f, 0.6f, 6, 0.4f, 1.2f, 0.4f, false},
      {"Pine_2_Crown", "Cone", "#2f6b4f", 10.4f, 2.4f, 6, 2.2f, 3.0f, 2.2f, false},
      {"Snowdrift_1", "Sphere", "#ffffff", 10.0f, 0.3f, -9, 2.6f, 0.6f, 2.0f, false},
      {"Ice_1", "Box", "#a9d3ea", -7.3f, 0.45f, 0.0f, 1.1f, 0.9f, 1.1f, true},
      {"Ice_2", "Box", "#a9d3ea", 7.3f, 0.4f, -1.5f, 1.0f, 0.8f, 1.2f, true}}},
    {"Lava",
     "#3a302c",
     "#5a2a1f",
     {{"Crack_1", "Box", "#ff6a1a", -4.5f, 0.01f, 1.0f, 3.0f, 0.02f, 0.25f, false},
      {"Crack_2", "Box", "#ff8a2a", 3.8f, 0.01f, -1.2f, 2.4f, 0.02f, 0.2f, false},
      {"Crack_3", "Box", "#ff6a1a", 9.8f, 0.01f, 4.0f, 0.2f, 0.02f, 4.0f, false},
      {"Spire_1", "Cone", "#2a2320", -10.4f, 1.6f, -3, 1.8f, 3.2f, 1.8f, false},
      {"Spire_2", "Cone", "#2a2320", 10.6f, 1.4f, 9, 1.6f, 2.8f, 1.6f, false},
      {"Rock_1", "Box", "#4a3f3a", -7.3f, 0.5f, 1.0f, 1.2f, 1.0f, 1.1f, true},
      {"Rock_2", "Box", "#4a3f3a", 7.3f, 0.45f, -0.5f, 1.1f, 0.9f, 1.2f, true}}},
    {"City",
     "#8a8d91",
     "#c9d2dc",
     {{"Kerb_Left", "Box", "#c7c7c2", -8.4f, 0.1f, 1.0f, 0.5f, 0.2f, 34.0f, false},
      {"Kerb_Right", "Box", "#c7c7c2", 8.4f, 0.1f, 1.0f, 0.5f, 0.2f, 34.0f, false},
      {"Lamp_1", "Cylinder", "#3b3f45", -9.4f, 1.5f, -6, 0.2f, 3.0f, 0.2f, false},
      {"Lamp_2", "Cylinder", "#3b3f45", 9.4f, 1.5f, 6, 0.2f, 3.0f, 0.2f, false},
      {"Building_1", "Box", "#9aa3ad", -11.5f, 2.5f, 4, 2.6f, 5.0f, 5.0f, false},
      {"Building_2", "Box", "#a9a196", 11.5f, 2.0f, -5, 2.6f, 4.0f, 6.0f, false},
      {"Crate_1", "Box", "#a4773f", -7.3f, 0.45f, 0.5f, 0.9f, 0.9f, 0.9f, true},
      {"Crate_2", "Box", "#a4773f", 7.3f, 0.45f, -1.0f, 0.9f, 0.9f, 0.9f, true}}},
};

// Ground and nav mesh: the walkable part spans the field and reaches into both "die" triggers.
constexpr float kGroundMinX = -12, kGroundMaxX = 12, kGroundMinZ = -19, kGroundMaxZ = 21;
// Lies inside the ground on all sides, by 1 in x and by 2 in z, so nothing walks on the very edge.
constexpr float kNavMinX = -11, kNavMaxX = 11, kNavMinZ = -17, kNavMaxZ = 19;
// The back trigger covers z -18 to -15 and the front one 17 to 20. The nav mesh ends at -17 and
// 19, so walkers can get 2 deep into either; if it stopped short of them, a unit running away
// could not reach one.
constexpr float kBackDieMaxZ = -15, kFrontDieMinZ = 17, kDieDepth = 3;

Json Stage(const StageSpec& s) {
    Json children = Json::array();
    // 24 by 40 with the limits above.
    const float gx = kGroundMaxX - kGroundMinX, gz = kGroundMaxZ - kGroundMinZ;
    // One unit thick and centred at -0.5, which puts its top at y = 0, where units and props
    // stand. In z it is centred at 1, because the ground runs from -19 to 21.
    children.push_back({{"name", "Ground"},
                        {"layer", "Ground"},
                        {"position", Vec(0, -0.5f, (kGroundMinZ + kGroundMaxZ) / 2)},
                        {"components", Json::array({{{"type", "BoxCollider"}, {"size", Vec(gx, 1, gz)}},
                                                    {{"type", "StageProp"},
                                                     {"mShape", "Box"},
                                                     {"mColor", s.ground},
                                                     {"mSize", Vec(gx, 1, gz)}}})}});
    // The constants are the edges facing the field, so half the depth is added outwards: centres
    // at -16.5 and 18.5. Both boxes share the name "die", span the ground's full width and reach
    // from y 0 to 2.
    for (float z : {kBackDieMaxZ - kDieDepth / 2, kFrontDieMinZ + kDieDepth / 2})
        children.push_back({{"name", "die"},
                            {"layer", "Ground"},
                            {"position", Vec(0, 1, z)},
                            {"components", Json::array({{{"type", "BoxCollider"},
                                                         {"isTrigger", true},
                                                         {"size", Vec(gx, 2, kDieDepth)}}})}});
    for (const PropSpec& p : s.props) {
        Json components = Json::array();
        // Only obstacles get a collider, with the same extents as the visible shape, even where
        // that shape is not a box. Everything else is scenery that units pass through.
        if (p.obstacle) components.push_back({{"type", "BoxCollider"}, {"size", Vec(p.sx, p.sy, p.sz)}});
        Json prop = {{"type", "StageProp"},
                     {"mShape", p.shape},
                     {"mColor", p.color},
                     {"mSize", Vec(p.sx, p.sy, p.sz)}};
        // Written only when true, so a prop that blocks nothing leaves the field out and keeps its
        // default. It goes together with the collider above.
        if (p.obstacle) prop["mIsObstacle"] = true;
        components.push_back(prop);
        children.push_back({{"name", p.name},
                            {"layer", "Ground"},
                            {"position", Vec(p.x, p.y, p.z)},
                            {"components", components}});
    }
    // The nav area is given as centre and size: x -11 to 11 and z -17 to 19 become centre (0, 0,
    // 1) and size 22 by 36. The size has two numbers, x and z, unlike the three-part vectors
    // elsewhere.
    return {
        {"name", std::string("Stage_") + s.name},
        {"layer", "Ground"},
        {"components",
         Json::array({{{"type", "StageScenery"},
                       {"mHorizonColor", s.horizon},
                       {"mNavCenter", Vec((kNavMinX + kNavMaxX) / 2, 0, (kNavMinZ + kNavMaxZ) / 2)},
                       {"mNavSize", Json::array({Num(kNavMaxX - kNavMinX), Num(kNavMaxZ - kNavMinZ)})}}})},
        {"children", children}};
}

// ---------------------------------------------------------------------------------------------------------
// Output

bool ReadStats(const std::string& file, std::string& error) {
    // Fills gStats from columns 0 (id), 3 (health) and 4 (damage). On failure it returns false
    // with the reason in error and may leave rows already read in the map, so the caller has to
    // stop.
    std::ifstream in(file);
    if (!in) {
        error = file + ": cannot be read";
        return false;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counts every line from 1, skipped ones too, so the number in an error message matches an
        // editor's.
        ++number;
        // A byte order mark would stick to the first cell and make std::stoi fail on it. The rfind
        // with position 0 tests just the start of the line.
        if (number == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
        std::vector<std::string> cells;
        std::stringstream ss(line);
        // Splits at every comma, with no support for quoted cells. A line ending in a comma gives
        // no last empty cell, so a row whose fifth cell is empty counts as having four.
        for (std::string cell; std::getline(ss, cell, ',');)
            cells.push_back(cell);
        // Skips blank and short lines without an error; a unit lost this way shows up later, when
        // StatsOf does not find it.
        if (cells.size() < 5) continue;
        try {
            // A repeated id overwrites the earlier row. The conversions stop at the first
            // character that does not fit, so a trailing carriage return does no harm, but a text
            // heading in one of these columns would raise the error below.
            gStats[std::stoi(cells[0])] = {std::stof(cells[3]), std::stof(cells[4])};
        } catch (const std::exception&) {
            error = file + ":" + std::to_string(number) + ": not a number";
            return false;
        }
    }
    // Also true for a file with no usable rows; the first lookup in Generate then fails.
    return true;
}

// True when there is no object at any depth below j: nested arrays are allowed, so {"position":
// [0, 0, 5]} is flat, while an array of components is not. Looping over an object visits its
// values. Empty containers are flat.
bool Flat(const Json& j) {
    for (const Json& e : j)
        if (e.is_structured() && (e.is_object() || !Flat(e))) return false;
    return true;
}

// Pretty JSON with short arrays and small objects of plain values on one line, so a file reads like a table.
void Write(std::ostream& out, const Json& j, int indent) {
    const std::string pad(indent, ' ');
    const std::string inner(indent + 2, ' ');
    // The limit applies to the compact dump, without the blanks added here. A flat object that is
    // longer, such as a unit's main component, falls to the next branch and gets a line per
    // member.
    if (j.is_object() && Flat(j) && j.dump().size() < 100) {
        out << "{";
        size_t i = 0;
        for (auto it = j.begin(); it != j.end(); ++it, ++i) {
            // Dumping the key as a JSON string adds the quotes and any escapes it needs.
            out << (i ? ", " : "") << Json(it.key()).dump() << ": ";
            // In a flat object the values are plain or flat arrays, so this call never starts a
            // new line.
            Write(out, it.value(), indent);
        }
        out << "}";
    } else if (j.is_object()) {
        out << "{\n";
        size_t i = 0;
        for (auto it = j.begin(); it != j.end(); ++it, ++i) {
            out << inner << Json(it.key()).dump() << ": ";
            Write(out, it.value(), indent + 2);
            // The last member gets no comma, which JSON does not allow.
            out << (i + 1 < j.size() ? ",\n" : "\n");
        }
        out << pad << "}";
    } else if (j.is_array() && Flat(j)) {
        // Flat arrays have no length limit, so even a long list stays on one line.
        out << "[";
        for (size_t i = 0; i < j.size(); ++i)
            out << (i ? ", " : "") << j[i].dump();
        out << "]";
    } else if (j.is_array()) {
        out << "[\n";
        // Arrays holding objects, such as components and children, put each element on its own
        // line; Write then decides for each whether it fits on that line.
        for (size_t i = 0; i < j.size(); ++i) {
            out << inner;
            Write(out, j[i], indent + 2);
            out << (i + 1 < j.size() ? ",\n" : "\n");
        }
        out << pad << "]";
    } else {
        // Strings, numbers, booleans and null; numbers print briefly because Num has rounded them.
        out << j.dump();
    }
}

// Raised by WriteFile only after its check passes, and printed by main at the end.
int gWritten = 0;

// Recreates the folders Generate has removed. Binary mode keeps line ends as a single newline on
// every platform, so the committed files do not differ between machines.
void WriteFile(const std::filesystem::path& file, const Json& json) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    Write(out, json, 0);
    out << "\n";
    // One check covers the open as well as the writes, since output to a stream that failed to
    // open does nothing and leaves it failed.
    if (!out) throw std::runtime_error(file.string() + ": cannot be written");
    ++gWritten;
}

// Sums over a whole formation. Only the health is compared; units and damage are printed for
// whoever tunes the tables.
struct Strength {
    int units = 0;
    double hp = 0;
    double damage = 0;
};

Strength StrengthOf(const std::vector<int>& teams) {
    Strength s;
    for (int id : teams) {
        // Turns per-unit values into team values: Wave01 is three teams of 101 with five officers
        // each, so 15 units and 15 times the health of one.
        const int n = static_cast<int>(Kind(id / 100).spots.size());
        s.units += n;
        s.hp += n * StatsOf(id).hp;
        s.damage += n * StatsOf(id).damage;
    }
    return s;
}

/// Writes a list of formations that must each be stronger than the one before (by total health), printing
/// their strength; `what` names an entry in the error.
void WriteClimb(const std::filesystem::path& templates, const std::vector<WaveSpec>& list, const char* what) {
    // Starts at zero for each list, so the first entry only needs some health, and the steps are
    // compared with each other but not with the waves.
    double last_hp = 0;
    for (const WaveSpec& w : list) {
        const std::vector<int> teams = Teams(w.teams);
        const Strength s = StrengthOf(teams);
        // Equal health is refused as well. The entries before the failing one are already on disk
        // by then.
        if (s.hp <= last_hp)
            throw std::runtime_error(std::string(w.name) + " is not stronger than the " + what + " before");
        last_hp = s.hp;
        std::cout << w.name << ": " << teams.size() << " teams, " << s.units << " units, health " << s.hp
                  << ", damage " << s.damage << "\n";
        WriteFile(templates / "Enemy" / (std::string(w.name) + ".json"),
                  Formation(w.name, FormationTeams(teams)));
    }
}

void Generate(const std::filesystem::path& data) {
    // Everything except the animators goes below this folder.
    const std::filesystem::path templates = data / "templates";
    // The folders are the generator's: stale files of renamed entries must not linger.
    for (const char* folder : {"EnemyUnit", "Enemy", "Stage"})
        std::filesystem::remove_all(templates / folder);

    // Seven kinds at seven levels make 49 files, 101 to 107 through 701 to 707, and robot.csv must
    // have a row for each, even for units no formation uses.
    for (const KindSpec& k : kKinds)
        for (int level = 1; level <= kMaxLevel; ++level) {
            const int id = k.kind * 100 + level;
            WriteFile(templates / "EnemyUnit" / (UnitName(id) + ".json"), EnemyUnit(id));
        }

    // Both calls write into templates/Enemy, so step names carry a letter to differ from their
    // wave.
    WriteClimb(templates, kWaves, "wave");
    WriteClimb(templates, kSteps, "step");

    for (const BossSpec& b : kBosses) {
        // Adding the formation keeps bosses of one class apart: RobotGolem_Boss01 and
        // RobotGolem_Boss09 are separate units with their own health.
        const std::string unit = std::string(b.bossClass) + "_" + b.name;
        WriteFile(templates / "EnemyUnit" / (unit + ".json"), BossUnit(unit, b.bossClass, b.hp, b.damage));
        std::vector<Json> teams = FormationTeams(Teams(b.escorts));
        // Added after the escorts are laid out, so it takes no slot in the rows and does not shift
        // their numbering. The scale is 1 because a boss has its full size in its own body.
        teams.push_back(LeaderTeam(kBossUnitId, b.bossClass, Placeholder(unit, 0, 0, 1)));
        WriteFile(templates / "Enemy" / (std::string(b.name) + ".json"), Formation(b.name, teams));
    }

    // Same pattern as the bosses, but the leader's team carries id 306 and the fixed name "Bonus".
    for (const BonusSpec& b : kBonuses) {
        const std::string unit = std::string("AwardBoss_") + b.name;
        WriteFile(templates / "EnemyUnit" / (unit + ".json"), AwardBossUnit(unit, b.hp));
        std::vector<Json> teams = FormationTeams(Teams(b.guards));
        teams.push_back(LeaderTeam(kAwardBossUnitId, "Bonus", Placeholder(unit, 0, 0, 1)));
        WriteFile(templates / "Enemy" / (std::string(b.name) + ".json"), Formation(b.name, teams));
    }

    for (const StageBossSpec& b : kStageBosses) {
        // Goes straight into the formation, so it needs no formation suffix and no catalogue file.
        Json boss = BossUnit(std::string(b.bossClass), b.bossClass, b.hp, b.damage);
        // The turn that Placeholder would otherwise supply; without it the boss would stand with
        // its back to the player.
        boss["rotation"] = Vec(0, 180, 0);
        WriteFile(templates / "Enemy" / (std::string(b.name) + ".json"),
                  Formation(b.name, {LeaderTeam(kBossUnitId, b.bossClass, boss)}));
    }

    // Stages depend only on the tables in this program, not on robot.csv.
    for (const StageSpec& s : kStages)
        WriteFile(templates / "Stage" / (std::string(s.name) + ".json"), Stage(s));

    // One controller per class, not per boss. The animators folder is not cleared at the start, so
    // the file of a class taken out of kBossClasses stays until it is deleted by hand.
    for (const BossClassSpec& b : kBossClasses)
        WriteFile(data / "animators" / (std::string("Boss_") + b.unitClass + ".json"), BossController(b));
}

}  // namespace

// Returns 0 after a full run and 1 when the table cannot be read or generating throws. A wrong
// option or a request for help ends inside CLI11_PARSE with its own code.
int main(int argc, char** argv) {
    CLI::App app{"Writes the enemy units, formations, stages and boss animators of the battle"};
    std::string data_dir = "data";
    app.add_option("--data", data_dir, "the data folder (tables are read from DIR/tables)");
    CLI11_PARSE(app, argc, argv);

    std::string error;
    // Read before anything is removed, so a missing or malformed table leaves the previous output
    // as it was.
    if (!ReadStats(data_dir + "/tables/robot.csv", error)) {
        std::cerr << "quibbet-battle-content: " << error << "\n";
        return 1;
    }
    try {
        // From here on the old template folders are gone. If an exception ends the run, the files
        // written so far remain as an incomplete set, and the tool has to be run again once the
        // table is corrected.
        Generate(data_dir);
    } catch (const std::exception& e) {
        std::cerr << "quibbet-battle-content: " << e.what() << "\n";
        return 1;
    }
    // With the tables above the count is 166: 49 units, 30 waves, 25 steps, 36 files for bosses,
    // 10 for bonuses, 3 stage bosses, 5 stages and 8 animators.
    std::cout << "wrote " << gWritten << " files under " << data_dir << "\n";
    return 0;
}
