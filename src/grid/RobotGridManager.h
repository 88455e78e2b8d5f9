#pragma once

#include "battle/UnitLook.h"
#include "platform/kernel/Component.h"
#include "platform/kernel/Ref.h"
#include "platform/kernel/Vector2.h"
#include "platform/kernel/Vector3.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {
class Camera;
struct Ray;
}  // namespace platform

namespace Vantor {

class RobotGrid;
class RobotTeam;

/// What a pointer event asks of the grid.
enum class CheckGridType { Select = 0, Move = 1, Release = 2 };

/// How the last drop ended.
enum class GridDropOutcome { None, Moved, Swapped, Merged, SentHome };

/// The last drop, for the console and the tutorial checks.
struct GridDropResult {
    GridDropOutcome mOutcome = GridDropOutcome::None;
    int mFromGridID = 0;
    int mToGridID = 0;
    /// The team standing on the target afterwards (the merged id after a merge).
    int mTeamID = 0;
};

/// What the grid asks of the screens above it. The hub and the analytics service set these once when they
/// register; an empty hook is skipped.
struct GridHubHooks {
    /// True while a panel that owns the pointer shows (unlock, team reveal or three-team backdrop, shop,
    /// level six) or while the main controller or the level-six panel is missing.
    std::function<bool()> mIsInputBlocked;
    /// The main panel refreshes its counts and prices after the grid changed.
    std::function<void()> mRefreshMainPanel;
    /// The first merge is done: the tutorial panel and the main panel's pointing hand hide.
    std::function<void()> mOnFirstMerge;
    /// Sends a named analytics event.
    std::function<void(const std::string& event)> mSendEvent;
};

/// The grid controller: which slots are unlocked, which team stands where, how both are read from and
/// written to the save, how teams are placed (forced placement included), the merge hints, and the
/// player's hand on the grid (pick-up, carry, drop, merge, swap, send home, dimming, badge).
///
/// One instance, `mInstance`, from Awake to OnDestroy. The slots are its child objects, collected at Awake
/// in sibling order: the grid order of every search and of the save. Input runs while it is enabled (the
/// battle switches it off); enabling it refreshes the merge hints.
class RobotGridManager : public platform::ComponentT<RobotGridManager> {
public:
    static RobotGridManager* mInstance;
    static GridHubHooks sHooks;
    static constexpr const char* kFirstMergeEvent = "GUIDE_FRISTUP";
    /// Seconds the badge stays after a drop that did not merge.
    static constexpr float kDropBadgeSeconds = 0.3f;

    RobotGridManager() = default;
    /// Copies the settings; the copy collects its own slots and holds nothing.
    RobotGridManager(const RobotGridManager& other);

    std::vector<platform::Ref<RobotGrid>> mGridList;
    std::vector<int> mUnLockGrid{103, 104, 105};
    std::string mGridLockColor = "grid_tile_locked";
    std::string mGridUnLockColor = "grid_tile_unlocked";
    std::string mGridSelectedColor = "grid_tile_selected";
    platform::Ref<RobotGrid> mCurrentSelectedGrid;
    platform::Ref<RobotGrid> mLastOKGrid;
    /// The camera of the pointer rays; Camera::main() when unset.
    platform::Ref<platform::Camera> mCamera;
    /// Layers of the slot colliders.
    uint32_t mLayerMask = 0;
    UnitMaterial materialTm_PlanB = UnitLook::DimMaterial();
    bool mIsFirstTimeTouchRobot = true;
    GridDropResult mLastDrop;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void Update() override;

    /// Re-reads the slots from the children (sibling order).
    void CollectGrids();
    /// The slot with this id; nullptr when none.
    RobotGrid* FindGrid(int grid_id) const;
    /// The slot holding this team; nullptr when none.
    RobotGrid* FindGridOf(const RobotTeam& team) const;
    /// The first slot in grid order that is unlocked and empty; nullptr when none.
    RobotGrid* FirstFreeGrid() const;
    /// The camera the pointer rays come from (mCamera, else the main camera); nullptr when none.
    platform::Camera* RayCamera() const;

    // Model side.
    void ReadUnlockGrid();
    void ReadRobotGrid();
    void SaveGridRobotTeam();
    /// The `Account.RobotTeamGrid` text of the board as it stands.
    std::string GridSaveText() const;
    void UpdateGrid(bool mPs = false);
    void UnLockGrid(int grid_id);
    /// Unlocks the next slot of the configured order; false when the order is used up.
    bool UnLockAGrid();
    bool IsGridFull() const;
    int GetEmptyGrid() const;
    /// Puts an existing team on an unlocked slot (taking it off any other slot) and saves.
    void AddRobotTeamToGrid(RobotTeam* team, RobotGrid* grid, bool is_show_up = false);
    RobotTeam* AddRobotTeamToGrid(int team_id, int grid_id, bool is_show_up = false);
    RobotTeam* AddRobotTeamToGrid(int team_id);
    RobotTeam* AddRobotTeamToGridFroce(int team_id);
    RobotTeam* ChangeARobotTeam(RobotTeam* team_to_change, int team_id_change_to);
    RobotTeam* GetARobotTeam();
    void AddSoilder();
    void mBlueEffOpen();
    void mErgodicGrid();
    void mErgodicGridShot();
    void ReleaseBattle();
    void UpdateRobotTeam() {}
    void ShowBlockTeamCheer();

    // Input side.
    void CheckGridOperation(const platform::Ray& ray, CheckGridType check_type,
                            platform::Vector2 screen_position);
    void TryToSelectGrid(RobotGrid* grid);
    void TryToMoveGrid(RobotGrid* grid);
    void TryToReleaseGrid(RobotGrid* grid, platform::Vector2 screen_position);
    /// Merges the team of `grid_from` into the equal team of `grid_to`; the level now on `grid_to`.
    int MergeUnit(RobotGrid* grid_to, RobotGrid* grid_from);
    /// Swaps the teams of two slots and saves.
    void ChangeRobotPosition(RobotGrid* grid1, RobotGrid* grid2);
    /// Sends the held team back to its own slot; that slot's ground position.
    platform::Vector3 CurrentMoveIgnore();
    /// Dims every grid team whose id differs from `team`'s (the trade panel).
    void mMaterialsTm(const RobotTeam& team);
    /// Undoes mMaterialsTm and the held state of `team`.
    void mMaterialsTmShot(RobotTeam& team);

    /// The team being carried; nullptr when nothing is held.
    RobotTeam* HeldTeam() const;
    /// The hub's input block (sHooks.mIsInputBlocked) holds.
    bool IsInputBlocked() const;

private:
    /// Whether `a` may be merged into `b`: same id, level below the roster's limit.
    static bool CanMerge(const RobotTeam& a, const RobotTeam& b);
    static int LevelMaxLimit();
    void RefreshMarkers();
    void RefreshMainPanel();
    void FirstMergeStep();
    /// Every grid team's units go back to "idle" and get their own materials back.
    void RestoreAllTeams();
    void ShowBadge(const platform::Vector3& position, const RobotTeam& team, bool is_move_ok,
                   bool is_upgrade_ok);

    /// Set while ReadRobotGrid places teams: it saves once at the end instead of after every team.
    bool mReading = false;
};

}  // namespace Vantor
