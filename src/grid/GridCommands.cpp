/*
 * Answers two console commands, one that lists the grid's slots and one that plays a drag between
 * two of them. Both start from RobotGridManager::mInstance and report an error when there is none.
 * The listing is answered at once, while the drag queues a press and returns a pending result
 * whose callback feeds in the remaining pointer events one by one. The outcome is read from the
 * manager's mLastDrop, which is cleared before the press and read after the release has been
 * applied.
 */
#include "grid/GridCommands.h"

#include "battle/RobotTeam.h"
#include "core/AccountConfig.h"
#include "grid/RobotGrid.h"
#include "grid/RobotGridManager.h"
#include "platform/console/CommandJson.h"
#include "platform/console/CommandRegistry.h"
#include "platform/input/InputSystem.h"
#include "platform/kernel/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Letterbox.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace Vantor {
namespace {

using nlohmann::ordered_json;
using platform::CommandArgs;
using platform::CommandResult;

// The pointer moves at most this far over the ground between two frames, so it passes over every slot
// on its way (slots are about 1.6 m apart).
constexpr float kDragStep = 0.8f;

// Projects the slot's ground position to the screen and converts it to top-left reference pixels,
// rounded to one decimal: 123.46 becomes 1234.6, then 1235, then 123.5. Without a camera the
// answer is JSON null, so the slot is still listed.
ordered_json ReferencePoint(const platform::Camera* camera, const RobotGrid& grid) {
    if (!camera) return nullptr;
    const platform::Vector3 screen = camera->WorldToScreenPoint(grid.GroundPosition());
    const platform::Vector2 ref = platform::Letterbox::OfScreen().ScreenToTopLeft({screen.x, screen.y});
    return {std::round(ref.x * 10.0f) / 10.0f, std::round(ref.y * 10.0f) / 10.0f};
}

CommandResult GridCommand(const CommandArgs& args) {
    if (args.size() != 0) return CommandResult::Error("usage: grid");
    const RobotGridManager* manager = RobotGridManager::mInstance;
    if (!manager) return CommandResult::Error("no grid in this scene");
    const platform::Camera* camera = manager->RayCamera();
    ordered_json slots = ordered_json::array();
    for (const auto& ref : manager->mGridList) {
        const RobotGrid* grid = ref.get();
        // A reference whose slot is gone is left out of the list.
        if (!grid) continue;
        const RobotTeam* team = grid->team();
        slots.push_back({{"id", grid->mGridID},
                         {"unlocked", grid->mIsUnlock},
                         {"team", team ? ordered_json(team->mTeamID) : ordered_json(nullptr)},
                         {"screen", ReferencePoint(camera, *grid)}});
    }
    const RobotGrid* held = manager->mCurrentSelectedGrid.get();
    // "input" applies the same test that makes drag refuse to start, so a script can check it
    // first.
    return platform::OkJson({{"slots", slots},
                             {"held", held ? ordered_json(held->mGridID) : ordered_json(nullptr)},
                             {"input", manager->isActiveAndEnabled() && !manager->IsInputBlocked()},
                             {"save", AccountConfig::GetString(AccountConfig::kRobotTeamGrid)}});
}

const char* OutcomeText(GridDropOutcome outcome) {
    switch (outcome) {
        case GridDropOutcome::Moved:
            return "moved";
        case GridDropOutcome::Swapped:
            return "swapped";
        case GridDropOutcome::Merged:
            return "merged";
        case GridDropOutcome::SentHome:
            return "sent home";
        case GridDropOutcome::None:
            // None leaves the switch and shares the final text with a value outside the
            // enumeration.
            break;
    }
    return "nothing picked up";
}

// Turns the manager's last drop into the command's answer. "from" is the slot that was asked for,
// while "to" is the slot the drop reports, so it can differ from the requested target. "to" is
// null when nothing was picked up, and "team" is null when the drop's team id is 0.
CommandResult DropAnswer(const RobotGridManager& manager, int from) {
    const GridDropResult& drop = manager.mLastDrop;
    std::string result = OutcomeText(drop.mOutcome);
    if (drop.mOutcome == GridDropOutcome::Merged) result += " into " + std::to_string(drop.mTeamID);
    return platform::OkJson({{"result", result},
                             {"from", from},
                             {"to", drop.mOutcome == GridDropOutcome::None ? ordered_json(nullptr)
                                                                           : ordered_json(drop.mToGridID)},
                             {"team", drop.mTeamID ? ordered_json(drop.mTeamID) : ordered_json(nullptr)},
                             {"save", AccountConfig::GetString(AccountConfig::kRobotTeamGrid)}});
}

// Press over the first point, one move a frame over the rest, release over the last.
struct DragPath {
    std::vector<platform::Vector2> points;
    // Starts at 1 because point 0 is used by the press.
    size_t next = 1;
    bool released = false;
    // Number of the event pushed last; the next one waits until it has been applied.
    uint64_t lastEvent = 0;
};

CommandResult DragCommand(const CommandArgs& args) {
    const std::string usage = "usage: drag FROM TO  (slot ids)";
    const auto from = args.Int(0);
    const auto to = args.Int(1);
    if (args.size() != 2 || !from || !to) return CommandResult::Error(usage);
    RobotGridManager* manager = RobotGridManager::mInstance;
    if (!manager) return CommandResult::Error("no grid in this scene");
    if (!manager->isActiveAndEnabled() || manager->IsInputBlocked())
        return CommandResult::Error("the grid takes no input now");
    const platform::Camera* camera = manager->RayCamera();
    if (!camera) return CommandResult::Error("no camera views the grid");
    const RobotGrid* a = manager->FindGrid(static_cast<int>(*from));
    const RobotGrid* b = manager->FindGrid(static_cast<int>(*to));
    // Names the first id that has no slot: FROM when it is missing, even if TO is missing too,
    // otherwise TO.
    if (!a || !b) return CommandResult::Error("no slot " + args[a ? 1 : 0]);

    auto path = std::make_shared<DragPath>();
    const platform::Vector3 start = a->GroundPosition();
    const platform::Vector3 end = b->GroundPosition();
    // Rounded up, so that no step is longer than kDragStep: 2 m gives 2 / 0.8 = 2.5, hence 3 steps
    // and 4 points. The minimum of 1 keeps the division below valid when FROM and TO are the same
    // slot.
    const int steps = std::max(1, static_cast<int>(std::ceil((end - start).magnitude() / kDragStep)));
    for (int i = 0; i <= steps; ++i) {
        // The path is divided on the ground and each point projected by itself, so the steps are
        // equal in metres even where perspective makes them unequal on the screen.
        const platform::Vector3 world =
            start + (end - start) * (static_cast<float>(i) / static_cast<float>(steps));
        const platform::Vector3 screen = camera->WorldToScreenPoint(world);
        path->points.push_back({screen.x, screen.y});
    }
    // Cleared before the press, so a drag that picks nothing up cannot report the result of an
    // earlier one.
    manager->mLastDrop = {};
    // The callback runs after this function has returned, so it holds a Ref it can test instead of
    // the raw pointer.
    const platform::Ref<RobotGridManager> grid_ref(manager);
    const int from_id = static_cast<int>(*from);
    using platform::InputSystem;
    using platform::PointerAction;
    path->lastEvent = InputSystem::PushPointer(PointerAction::Press, path->points[0].x, path->points[0].y);
    // Each call pushes at most one event and returns nullopt to be called again. The order is
    // moves, release, answer. The shared path keeps the progress between calls.
    return CommandResult::Pending([path, grid_ref, from_id]() -> std::optional<CommandResult> {
        // Waiting here keeps the events from piling up, and after the release it delays the answer
        // until the drop has been handled.
        if (!InputSystem::Applied(path->lastEvent)) return std::nullopt;
        if (path->next < path->points.size()) {
            const platform::Vector2 p = path->points[path->next++];
            path->lastEvent = InputSystem::PushPointer(PointerAction::Move, p.x, p.y);
            return std::nullopt;
        }
        if (!path->released) {
            const platform::Vector2 p = path->points.back();
            path->lastEvent = InputSystem::PushPointer(PointerAction::Release, p.x, p.y);
            path->released = true;
            return std::nullopt;
        }
        const RobotGridManager* grid = grid_ref.get();
        if (!grid) return CommandResult::Error("the grid went away during the drag");
        return DropAnswer(*grid, from_id);
    });
}

}  // namespace

void GridCommands::Register() {
    // Comes first because drag sends its events through the input system.
    platform::InputSystem::Install();
    platform::CommandRegistry::Register(
        "grid", "grid  (every slot: id, lock state, team, screen point in reference pixels)", GridCommand);
    platform::CommandRegistry::Register(
        "drag", "drag FROM TO  (carry the team on slot FROM to slot TO with the pointer)", DragCommand);
}

}  // namespace Vantor
