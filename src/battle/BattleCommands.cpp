/*
 * Answers console questions about the battle in JSON and lets a script fix the arrow and wait for
 * a result. The handlers keep no state of their own: they look up the manager, table, roster and
 * configuration on each call and answer with an error or a neutral value where one is absent. The
 * state command puts its answer together from both sides, the arrow and, after the end, the finish
 * record; the waiting command uses the same finish text, so both describe a result alike. None of
 * them starts a battle: waiting needs one that is already launching, running or finished.
 */
#include "battle/BattleCommands.h"

#include "battle/BattleArrow.h"
#include "battle/BattleManager.h"
#include "battle/BattleTable.h"
#include "battle/BossBase.h"
#include "battle/RobotTeam.h"
#include "config/ConfigManager.h"
#include "grid/RobotTeamManager.h"
#include "platform/console/CommandJson.h"
#include "platform/console/CommandRegistry.h"
#include "platform/kernel/GameObject.h"
#include "platform/kernel/Ref.h"
#include "platform/kernel/Time.h"

#include <cmath>
#include <vector>

namespace Vantor {
namespace {

using Json = nlohmann::ordered_json;
using platform::CommandArgs;
using platform::CommandResult;

// `scale` is the power of ten to keep: with 100, 3.14159 becomes 314.159, then 314, then 3.14. Hit
// points pass 10 and keep one decimal.
double Round(double v, double scale = 100.0) {
    return std::round(v * scale) / scale;
}

Json UnitJson(const RobotBase& unit) {
    const platform::Vector3 p = unit.transform().position();
    // The target is optional; without one the key "target" is still written, with a JSON null.
    const RobotBase* target = unit.mAttackTarget.get();
    return {{"name", unit.gameObject().name()},
            {"id", unit.mUnitID},
            {"position", {Round(p.x), Round(p.y), Round(p.z)}},
            {"hp", Round(unit.mCurrentHp, 10.0)},
            {"dead", unit.mIsDead},
            {"walking", unit.IsBattle},
            {"attacking", unit.mIsAttacking},
            {"contacts", unit.mEnemyInCollider.size()},
            {"target", target ? Json(target->gameObject().name()) : Json(nullptr)}};
}

// Adds to `bosses` without clearing it, so one array passed for both sides collects the bosses of
// the whole battle. The returned "living" is the sum over the listed teams.
Json Side(const std::vector<platform::Ref<RobotTeam>>& teams, Json& bosses, bool with_units) {
    Json list = Json::array();
    int living = 0;
    for (const auto& ref : teams) {
        const RobotTeam* team = ref.get();
        // A reference that yields no team is left out of both the list and the living count.
        if (!team) continue;
        const int alive = team->LivingCount();
        living += alive;
        Json entry = {{"id", team->mTeamID},
                      {"name", team->gameObject().name()},
                      {"separated", team->mIsSeparated},
                      {"allDead", team->mIsAllDead},
                      {"living", alive},
                      {"units", team->Units().size()}};
        // "units" above is the number of units in either form; the details go under the separate
        // key "unitList".
        if (with_units) {
            Json units = Json::array();
            for (const RobotBase* unit : team->Units())
                units.push_back(UnitJson(*unit));
            entry["unitList"] = units;
        }
        list.push_back(entry);
        // Bosses are gathered whatever `with_units` says, so their hit points show in the short
        // form too.
        for (const RobotBase* unit : team->Units())
            if (const auto* boss = dynamic_cast<const BossBase*>(unit))
                bosses.push_back({{"name", boss->gameObject().name()},
                                  {"hp", Round(boss->mCurrentHp, 10.0)},
                                  {"fullHp", Round(boss->mHP, 10.0)},
                                  {"dead", boss->mIsDead}});
    }
    return {{"living", living}, {"teams", list}};
}

// Meant for a finished battle, which the callers check first. The outcome follows the enemy side
// alone: when both sides fall in the same frame it reads "win" with "playerAllDead" also true. The
// score is read from the table at the time of the call, the rest from the finish record.
Json FinishJson(const BattleManager& battle) {
    const BattleFinishRecord& finish = battle.mLastFinish;
    const BattleTable* table = BattleTable::mInstance;
    return {{"finished", true},
            {"outcome", finish.mEnemyAllDead ? "win" : "lose"},
            {"enemyAllDead", finish.mEnemyAllDead},
            {"playerAllDead", finish.mPlayerAllDead},
            {"seconds", Round(finish.mSeconds)},
            {"score", table ? table->mScore : 0},
            {"reports", finish.mReports}};
}

// What a player sees of the aiming arrow: where the marker stands and the rating bounds drawn on the bar.
Json ArrowJson(const BattleArrow* arrow) {
    if (!arrow) return nullptr;
    const ConfigManager* config = ConfigManager::mInstance;
    return {{"swinging", arrow->IsSwinging()},
            {"marker", arrow->markerOffset()},
            {"amplitude", BattleArrow::kSwingAmplitude},
            {"bounds", config ? config->mPerfectAngle : std::vector<float>{}}};
}

// Sets the stop and foretells its rating with the same RateArrow that StartBattle applies later,
// so the two agree as long as the configured bounds stay the same. Without a configuration the
// empty bounds give "ooops".
CommandResult Arrow(const CommandArgs& args) {
    const std::optional<double> offset = args.Number(0);
    if (!offset) return CommandResult::Error("usage: arrow OFFSET (reference pixels from the bar's centre)");
    BattleManager* battle = BattleManager::mInstance;
    BattleArrow* arrow = battle ? battle->mBattleArrow.get() : nullptr;
    if (!arrow) return CommandResult::Error("there is no aiming arrow (no battle scene is loaded)");
    arrow->SetNextStop(static_cast<float>(*offset));
    const ConfigManager* config = ConfigManager::mInstance;
    const ArrowResult rating = BattleManager::RateArrow(
        static_cast<float>(*offset), config ? config->mPerfectAngle : std::vector<float>{});
    return platform::OkJson({{"nextStop", *offset}, {"rating", BattleCommands::RatingName(rating)}});
}

// Only the exact first argument "units" adds the unit lists; any other argument is ignored.
CommandResult State(const CommandArgs& args) {
    const bool with_units = args.size() > 0 && args[0] == "units";
    const BattleManager* battle = BattleManager::mInstance;
    // A missing manager is a normal answer here, not an error, so a script can ask before the
    // scene is loaded.
    if (!battle) return platform::OkJson({{"battle", {{"exists", false}}}});
    const BattleTable* table = BattleTable::mInstance;
    const RobotTeamManager* roster = RobotTeamManager::mInstance;
    // An empty list that stands in for the roster's; being an object with a name, it lets the
    // conditional expressions below pass a reference instead of copying a list.
    static const std::vector<platform::Ref<RobotTeam>> none;
    Json bosses = Json::array();
    // The player's side goes first, so its bosses come before the enemy's in the shared array.
    Json player = Side(roster ? roster->mTeamInBattleList : none, bosses, with_units);
    Json enemy = Side(roster ? roster->mEnemyTeamInBattleList : none, bosses, with_units);
    Json state = {{"exists", true},
                  {"launching", battle->IsLaunching()},
                  {"start", battle->mIsBattleStart},
                  {"finish", battle->mIsBattleFinish},
                  {"rating", table ? BattleCommands::RatingName(table->mArrowResult) : "ooops"},
                  {"arrowAngle", table ? Round(table->mArrowAngle) : 0.0},
                  {"score", table ? table->mScore : 0},
                  {"seconds", Round(battle->FightSeconds())},
                  {"arrow", ArrowJson(battle->mBattleArrow.get())},
                  {"player", player},
                  {"enemy", enemy},
                  {"bosses", bosses}};
    if (battle->mIsBattleFinish) state["result"] = FinishJson(*battle);
    return platform::OkJson({{"battle", state}});
}

// Answers at once when the battle is already over, refuses when none is under way, and otherwise
// returns a pending result whose function is asked again until it gives an answer.
CommandResult RunBattle(const CommandArgs& args) {
    double limit = BattleCommands::kDefaultRunSeconds;
    if (args.size() > 0) {
        const std::optional<double> given = args.Number(0);
        if (!given || *given <= 0)
            return CommandResult::Error("usage: run-battle [MAX_SECONDS] (game seconds > 0)");
        limit = *given;
    }
    const BattleManager* battle = BattleManager::mInstance;
    if (!battle) return CommandResult::Error("there is no battle manager (no battle scene is loaded)");
    // This test must come before the next one's verdict matters: the start flag stays set after a
    // finish, and a finished battle should give its result instead of a wait.
    if (battle->mIsBattleFinish) return platform::OkJson(FinishJson(*battle));
    if (!battle->IsLaunching() && !battle->mIsBattleStart)
        return CommandResult::Error("no battle is running: press START first");

    // The wait spans frames in which the manager may be destroyed, so the function holds a Ref and
    // tests it each time; a raw pointer could dangle.
    const platform::Ref<BattleManager> ref(BattleManager::mInstance);
    const double started = platform::Time::time();
    return CommandResult::Pending([ref, started, limit]() -> std::optional<CommandResult> {
        const BattleManager* manager = ref.get();
        if (!manager) return CommandResult::Error("the battle manager was destroyed");
        // The finish is tested before the limit, so a battle that ends just as the time runs out
        // still reports its result.
        if (manager->mIsBattleFinish) return platform::OkJson(FinishJson(*manager));
        // ReleaseBattle cancels the launch and clears the start flag, which leaves neither state
        // true and ends the wait here.
        if (!manager->IsLaunching() && !manager->mIsBattleStart)
            return CommandResult::Error("the battle was abandoned");
        // The limit counts from the command and so includes the rest of the launch: begun at 20
        // with a limit of 180, the wait gives up at 200. Running out of time is a successful
        // answer with "finished" false, and the battle goes on.
        if (platform::Time::time() - started < limit) return std::nullopt;
        const BattleTable* table = BattleTable::mInstance;
        return platform::OkJson({{"finished", false},
                                 {"outcome", "running"},
                                 {"seconds", Round(manager->FightSeconds())},
                                 {"score", table ? table->mScore : 0}});
    });
}

}  // namespace

// The switch has no default, so a compiler can point out a rating added later; the final return
// covers a value outside the enumeration. The names are part of the console's JSON answers.
const char* BattleCommands::RatingName(ArrowResult result) {
    switch (result) {
        case ArrowResult::ooops:
            return "ooops";
        case ArrowResult::good:
            return "good";
        case ArrowResult::great:
            return "great";
        case ArrowResult::awesome:
            return "awesome";
        case ArrowResult::perfect:
            return "perfect";
    }
    return "ooops";
}

void BattleCommands::Register() {
    platform::CommandRegistry::Register(
        "arrow", "arrow OFFSET  (test lever: the next start stops the arrow there)", Arrow);
    platform::CommandRegistry::Register(
        "battle", "battle [units]  (the battle's flags, rating, score and both sides; with every unit)",
        State);
    platform::CommandRegistry::Register(
        "run-battle",
        "run-battle [MAX_SECONDS]  (run until the battle finishes or MAX_SECONDS of game time pass)",
        RunBattle);
}

}  // namespace Vantor
