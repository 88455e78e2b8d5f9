/*
 * Keeps a board of slots with the teams that stand on them, mirrors it into the account save and
 * lets the pointer drag, swap and merge those teams. Searches walk the slot list collected in
 * Awake, so its order decides which free slot or replaceable team is taken first. New teams are
 * placed through the AddRobotTeamToGrid overload that takes pointers, which saves unless a load is
 * running. Pointer events go from Update through a ray cast to select, move or release. A carried
 * team still belongs to its old slot until release. Unlocked ids must reach the slots through
 * UpdateGrid before ReadRobotGrid runs.
 */
#include "grid/RobotGridManager.h"

#include "battle/RobotTeam.h"
#include "config/ConfigManager.h"
#include "core/AccountConfig.h"
#include "core/GameLayers.h"
#include "core/StringManager.h"
#include "grid/RobotGrid.h"
#include "grid/RobotTeamManager.h"
#include "grid/RobotTeamUI.h"
#include "platform/input/Input.h"
#include "platform/kernel/GameObject.h"
#include "platform/kernel/LayerMask.h"
#include "platform/kernel/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "presentation/AudioManager.h"

#include <algorithm>
#include <sstream>

namespace Vantor {

RobotGridManager* RobotGridManager::mInstance = nullptr;
GridHubHooks RobotGridManager::sHooks;

namespace {

// Rays are cast "without a distance limit"; far beyond any field.
constexpr float kRayLength = 100000.0f;

// Empty pieces are kept: "101:103," becomes "101:103" and "", and "a,,b" becomes three pieces.
// Readers of the save have to expect such an empty piece.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator))
        parts.push_back(part);
    // getline drops an empty last piece; the save format's trailing separator relies on it being there.
    if (!text.empty() && text.back() == separator) parts.emplace_back();
    // For an empty text getline delivers nothing at all, so this adds the single empty piece that
    // callers index or test.
    if (text.empty()) parts.emplace_back();
    return parts;
}

}  // namespace

// The camera is left out as well, so a copy casts its rays from the main camera until mCamera is
// set. mReading starts false, so a copy made during a load is not barred from saving.
RobotGridManager::RobotGridManager(const RobotGridManager& other)
    : ComponentT(other),
      mUnLockGrid(other.mUnLockGrid),
      mGridLockColor(other.mGridLockColor),
      mGridUnLockColor(other.mGridUnLockColor),
      mGridSelectedColor(other.mGridSelectedColor),
      mLayerMask(other.mLayerMask),
      materialTm_PlanB(other.materialTm_PlanB),
      mIsFirstTimeTouchRobot(other.mIsFirstTimeTouchRobot) {}

void RobotGridManager::Awake() {
    if (mInstance && mInstance != this)
        platform::Log::Warning("RobotGridManager: a second grid controller replaces the first");
    mInstance = this;
    // A mask that was set beforehand is kept; only zero, which would let the ray hit no layer, is
    // replaced by the grid layer.
    if (mLayerMask == 0) mLayerMask = platform::LayerMask::Bit(GameLayers::Grid);
    CollectGrids();
}

void RobotGridManager::OnEnable() {
    mBlueEffOpen();
}

void RobotGridManager::OnDestroy() {
    // A replaced controller may be destroyed after its successor woke up; the check keeps it from
    // clearing the successor's registration.
    if (mInstance == this) mInstance = nullptr;
}

void RobotGridManager::CollectGrids() {
    // Clearing first makes a repeated call safe from duplicate slots. A slot destroyed later
    // leaves an empty reference in the list, which is why the walks test ref.get() before using
    // it.
    mGridList.clear();
    for (platform::GameObject* child : gameObject().ChildObjects())
        if (RobotGrid* grid = child->GetComponent<RobotGrid>()) mGridList.emplace_back(grid);
}

RobotGrid* RobotGridManager::FindGrid(int grid_id) const {
    for (const auto& ref : mGridList)
        if (RobotGrid* grid = ref.get(); grid && grid->mGridID == grid_id) return grid;
    return nullptr;
}

RobotGrid* RobotGridManager::FindGridOf(const RobotTeam& team) const {
    for (const auto& ref : mGridList)
        if (RobotGrid* grid = ref.get(); grid && grid->team() == &team) return grid;
    return nullptr;
}

RobotGrid* RobotGridManager::FirstFreeGrid() const {
    for (const auto& ref : mGridList)
        if (RobotGrid* grid = ref.get(); grid && grid->IsFree()) return grid;
    return nullptr;
}

platform::Camera* RobotGridManager::RayCamera() const {
    if (platform::Camera* camera = mCamera.get()) return camera;
    return platform::Camera::main();
}

RobotTeam* RobotGridManager::HeldTeam() const {
    // The held team is looked up through the picked-up slot and not stored separately, so it also
    // becomes null when that slot loses its team during the drag.
    const RobotGrid* held = mCurrentSelectedGrid.get();
    return held ? held->team() : nullptr;
}

// ---------------------------------------------------------------------------------------------------------
// Model side

void RobotGridManager::ReadUnlockGrid() {
    // Without a saved entry the current list stays, which on a fresh controller is 103, 104 and
    // 105.
    if (!AccountConfig::HasKey(AccountConfig::kUnLockGrid)) return;
    mUnLockGrid.clear();
    for (const std::string& piece : Split(AccountConfig::GetString(AccountConfig::kUnLockGrid), ',')) {
        int id = 0;
        // Ids read before the bad piece stay unlocked. The list was already cleared, so the
        // earlier contents do not come back.
        if (!AccountConfig::ParseInt(piece, id)) {
            platform::Log::Error("ReadUnlockGrid: '{}' in {} is no slot id; the rest is ignored", piece,
                                 AccountConfig::kUnLockGrid);
            return;
        }
        mUnLockGrid.push_back(id);
    }
}

void RobotGridManager::ReadRobotGrid() {
    if (!AccountConfig::HasKey(AccountConfig::kRobotTeamGrid)) return;
    const std::string text = AccountConfig::GetString(AccountConfig::kRobotTeamGrid);
    bool placed = false;
    // Each placement below calls SaveGridRobotTeam, which returns at once while this flag is set.
    // Otherwise the first placement would overwrite the saved text with a board of one team.
    mReading = true;
    for (const std::string& piece : Split(text, ',')) {
        const std::vector<std::string> parts = Split(piece, ':');
        // The trailing comma of the save gives an empty last piece, which splits into one part and
        // is passed over here. "101:103,201:104," therefore yields two teams and no error.
        if (parts.size() < 2) continue;
        int team_id = 0;
        int grid_id = 0;
        if (!AccountConfig::ParseInt(parts[0], team_id) || !AccountConfig::ParseInt(parts[1], grid_id)) {
            platform::Log::Error("ReadRobotGrid: '{}' in {} is no team:slot pair; the rest is ignored", piece,
                                 AccountConfig::kRobotTeamGrid);
            // Leaves only the loop, not the method, so that mReading is still cleared and the
            // teams placed so far are still compared with the save.
            break;
        }
        // Fails when the slot is unknown, locked or taken, or when the roster cannot create the
        // team. Later entries are still tried.
        if (AddRobotTeamToGrid(team_id, grid_id, false))
            placed = true;
        else
            platform::Log::Warning("ReadRobotGrid: team {} on slot {} is skipped", team_id, grid_id);
    }
    // Must come before the write below, because SaveGridRobotTeam does nothing while the flag is
    // set.
    mReading = false;
    // One write for the whole board, so that a crash half-way never leaves a save that lost the unread
    // teams; none when the board is what the save says (entries were skipped, or nothing was placed).
    if (placed && GridSaveText() != text) SaveGridRobotTeam();
}

// Entries follow grid order and each ends in a comma: team 101 on slot 103 and team 201 on slot
// 104 give "101:103,201:104,". An empty board gives an empty text. ReadRobotGrid compares this
// text with the stored one, so a change of format also triggers a rewrite on load.
std::string RobotGridManager::GridSaveText() const {
    std::string text;
    for (const auto& ref : mGridList) {
        const RobotGrid* grid = ref.get();
        if (!grid) continue;
        if (const RobotTeam* team = grid->team())
            text += std::to_string(team->mTeamID) + ":" + std::to_string(grid->mGridID) + ",";
    }
    return text;
}

void RobotGridManager::SaveGridRobotTeam() {
    if (mReading) return;
    // Merges and replacements destroy teams before they save, so this is where their dead
    // references leave the roster's list.
    if (RobotTeamManager* roster = RobotTeamManager::mInstance) roster->ClearNullTeamInBattle();
    AccountConfig::SetValue(AccountConfig::kRobotTeamGrid, GridSaveText());
    AccountConfig::SaveAccount();
}

void RobotGridManager::UpdateGrid(bool mPs) {
    for (const auto& ref : mGridList) {
        RobotGrid* grid = ref.get();
        if (!grid) continue;
        // The slot's flag is derived from the id list on each call. Placement and IsFree searches
        // look at the slots, so a change to mUnLockGrid has no effect on them until this has run.
        grid->mIsUnlock =
            std::find(mUnLockGrid.begin(), mUnLockGrid.end(), grid->mGridID) != mUnLockGrid.end();
        grid->UpdateGrid();
    }
    // With mPs set, the slot whose id is last in the list gets the opening effect. That is the
    // newest one only if the id was just appended, as UnLockAGrid does.
    if (!mPs || mUnLockGrid.empty()) return;
    for (const auto& ref : mGridList)
        if (RobotGrid* grid = ref.get(); grid && grid->mGridID == mUnLockGrid.back()) grid->OpenUnPar();
}

void RobotGridManager::UnLockGrid(int grid_id) {
    // An id that is already unlocked is not added twice and keeps its place in the list. The slots
    // themselves are not refreshed here; the caller follows up with UpdateGrid.
    if (std::find(mUnLockGrid.begin(), mUnLockGrid.end(), grid_id) == mUnLockGrid.end())
        mUnLockGrid.push_back(grid_id);
    AccountConfig::SetValue(AccountConfig::kUnLockGrid, StringManager::JoinNumbers(mUnLockGrid));
    AccountConfig::SaveAccount();
}

bool RobotGridManager::UnLockAGrid() {
    const ConfigManager* config = ConfigManager::mInstance;
    if (!config) return false;
    // Takes the first configured id that is not unlocked yet. With 103, 104 and 105 open and an
    // order of 103, 104, 105, 106, slot 106 is opened.
    for (int id : config->mUnitUnLockOrder) {
        if (std::find(mUnLockGrid.begin(), mUnLockGrid.end(), id) != mUnLockGrid.end()) continue;
        UnLockGrid(id);
        // Runs after UnLockGrid because it reads the flag from the list and plays the effect for
        // the last id, which is now the new one.
        UpdateGrid(true);
        return true;
    }
    return false;
}

bool RobotGridManager::IsGridFull() const {
    // Locked slots do not count as room, so the board is full as soon as each unlocked slot has a
    // team, even if more slots could be unlocked.
    return GetEmptyGrid() == 0;
}

int RobotGridManager::GetEmptyGrid() const {
    int count = 0;
    for (const auto& ref : mGridList)
        if (const RobotGrid* grid = ref.get(); grid && grid->IsFree()) ++count;
    return count;
}

// A refusal leaves team and board unchanged. A team already standing on the slot is not checked
// for or destroyed, only its reference is overwritten, so callers pass an empty slot. The steps
// are: take the team off other slots, link it, move it to the slot's ground, activate it, then
// save.
void RobotGridManager::AddRobotTeamToGrid(RobotTeam* team, RobotGrid* grid, bool is_show_up) {
    if (!team || !grid) {
        platform::Log::Error("AddRobotTeamToGrid: no {}", team ? "slot" : "team");
        return;
    }
    if (!grid->mIsUnlock) {
        platform::Log::Error("AddRobotTeamToGrid: slot {} is locked; team {} is not placed", grid->mGridID,
                             team->mTeamID);
        return;
    }
    // A team stands on one slot only.
    for (const auto& ref : mGridList)
        if (RobotGrid* other = ref.get(); other && other != grid && other->team() == team)
            other->mRobotTeam.Reset();
    grid->mRobotTeam = team;
    team->transform().SetPosition(grid->GroundPosition());
    team->gameObject().SetActive(true);
    if (is_show_up) team->FireTrigger("ShowUp");
    // Comes last so that the saved text shows the team on its new slot only.
    SaveGridRobotTeam();
}

RobotTeam* RobotGridManager::AddRobotTeamToGrid(int team_id, int grid_id, bool is_show_up) {
    // The slot is settled before the roster is asked, because GetRobotTeam creates a copy and
    // lists it at once. Asking first would leave a team without a slot whenever the board is full.
    RobotGrid* target = nullptr;
    for (const auto& ref : mGridList) {
        RobotGrid* grid = ref.get();
        if (grid && grid->mGridID == grid_id && grid->IsFree()) {
            target = grid;
            break;
        }
    }
    RobotTeamManager* roster = RobotTeamManager::mInstance;
    if (!target || !roster) return nullptr;
    RobotTeam* team = roster->GetRobotTeam(team_id);
    if (!team) return nullptr;
    AddRobotTeamToGrid(team, target, is_show_up);
    return team;
}

RobotTeam* RobotGridManager::AddRobotTeamToGrid(int team_id) {
    RobotGrid* grid = FirstFreeGrid();
    return grid ? AddRobotTeamToGrid(team_id, grid->mGridID, false) : nullptr;
}

// Tries in turn a free slot, a newly unlocked slot, a weaker team of the same kind and finally a
// weaker team of another kind. The step after an unlock repeats the plain placement, which now
// finds the new slot.
RobotTeam* RobotGridManager::AddRobotTeamToGridFroce(int team_id) {
    RobotTeam* team = AddRobotTeamToGrid(team_id);
    if (!team && UnLockAGrid()) team = AddRobotTeamToGrid(team_id);
    // Ids are kind times 100 plus level, so 203 splits into kind 2 and level 3. On a full board it
    // replaces a 201 or 202 first, and only then something like 102.
    const int kind = team_id / 100;
    const int level = team_id % 100;
    // No room: replace a weaker team, one of the same kind first.
    auto replace_first = [&](auto&& eligible) -> RobotTeam* {
        for (const auto& ref : mGridList) {
            RobotGrid* grid = ref.get();
            RobotTeam* old = grid ? grid->team() : nullptr;
            // Takes the first match in grid order, not the weakest. The search also ends if the
            // change fails, since a missing template would fail for each other slot too.
            if (old && eligible(*old)) return ChangeARobotTeam(old, team_id);
        }
        return nullptr;
    };
    if (!team)
        team = replace_first([&](const RobotTeam& t) { return t.Kind() == kind && t.Level() < level; });
    if (!team) team = replace_first([&](const RobotTeam& t) { return t.Level() < level; });
    if (team)
        team->FireTrigger("ShowUp");
    else
        platform::Log::Warning("AddRobotTeamToGridFroce: no room for team {}; the grant is lost", team_id);
    // Panel and merge hints are refreshed even when nothing was placed.
    RefreshMainPanel();
    mBlueEffOpen();
    return team;
}

RobotTeam* RobotGridManager::ChangeARobotTeam(RobotTeam* team_to_change, int team_id_change_to) {
    RobotGrid* grid = team_to_change ? FindGridOf(*team_to_change) : nullptr;
    if (!grid) return nullptr;
    // Without a template of the new id the old team stays: a replacement never just loses a team.
    RobotTeamManager* roster = RobotTeamManager::mInstance;
    // GetBlockTeam only looks the template up and creates nothing, so the check can run before the
    // old team is touched.
    if (!roster || !roster->GetBlockTeam(team_id_change_to)) {
        platform::Log::Warning("ChangeARobotTeam: no team {}; team {} on slot {} stays", team_id_change_to,
                               team_to_change->mTeamID, grid->mGridID);
        return nullptr;
    }
    // The old team goes first and its slot is reset, because placement by id accepts only a free
    // slot. Immediate destruction also lets the save inside that placement drop it from the
    // roster.
    platform::Object::DestroyImmediate(&team_to_change->gameObject());
    grid->mRobotTeam.Reset();
    AddRobotTeamToGrid(team_id_change_to, grid->mGridID, false);
    // Read back from the slot, so the caller gets null if the placement did not succeed.
    return grid->team();
}

RobotTeam* RobotGridManager::GetARobotTeam() {
    RobotGrid* grid = FirstFreeGrid();
    RobotTeamManager* roster = RobotTeamManager::mInstance;
    // Checked before the draw, since the roster's GetARobotTeam already creates the team it picks.
    if (!grid || !roster) return nullptr;
    RobotTeam* team = roster->GetARobotTeam();
    if (!team) return nullptr;
    AddRobotTeamToGrid(team, grid, false);
    return team;
}

void RobotGridManager::AddSoilder() {
    AddRobotTeamToGrid(102);
}

// Each occupied slot first gets mCompoundParticleShot; mCompoundParticlePlay follows only if
// another slot holds the same team id. With 101, 101 and 201 on the board both 101 slots get it,
// because the outer loop visits each of them. Level 5 teams are left out, and empty slots are not
// touched.
void RobotGridManager::mBlueEffOpen() {
    for (const auto& ref_i : mGridList) {
        RobotGrid* grid = ref_i.get();
        const RobotTeam* team = grid ? grid->team() : nullptr;
        if (!team) continue;
        grid->mCompoundParticleShot();
        if (team->Level() == 5) continue;
        for (const auto& ref_j : mGridList) {
            const RobotGrid* other = ref_j.get();
            const RobotTeam* twin = other && other != grid ? other->team() : nullptr;
            if (twin && twin->mTeamID == team->mTeamID) {
                grid->mCompoundParticlePlay();
                break;
            }
        }
    }
}

void RobotGridManager::mErgodicGrid() {
    for (const auto& ref : mGridList)
        if (RobotGrid* grid = ref.get(); grid && !grid->IsEmpty()) grid->mOpenRobotTeamParticle();
}

// Unlike mErgodicGrid this also reaches empty slots, so a slot whose team has left since is
// covered.
void RobotGridManager::mErgodicGridShot() {
    for (const auto& ref : mGridList)
        if (RobotGrid* grid = ref.get()) grid->mShotRobotTeamParticle();
}

// Only the references in memory are dropped. Nothing is saved, so the stored board survives and
// ReadRobotGrid can rebuild it; the team objects are destroyed by the roster's own ReleaseBattle.
void RobotGridManager::ReleaseBattle() {
    for (const auto& ref : mGridList)
        if (RobotGrid* grid = ref.get()) grid->mRobotTeam.Reset();
    mCurrentSelectedGrid.Reset();
    mLastOKGrid.Reset();
}

void RobotGridManager::ShowBlockTeamCheer() {
    for (const auto& ref : mGridList)
        if (RobotGrid* grid = ref.get(); grid && grid->team()) grid->team()->Cheer();
}

// ---------------------------------------------------------------------------------------------------------
// Input side

bool RobotGridManager::IsInputBlocked() const {
    return sHooks.mIsInputBlocked && sHooks.mIsInputBlocked();
}

void RobotGridManager::Update() {
    if (IsInputBlocked()) return;
    const platform::Camera* camera = RayCamera();
    if (!camera) return;
    using platform::Input;
    auto run = [&](CheckGridType type, platform::Vector2 position) {
        CheckGridOperation(camera->ScreenPointToRay(position), type, position);
    };
    const platform::Vector3 mouse3 = Input::mousePosition();
    const platform::Vector2 mouse{mouse3.x, mouse3.y};
    const bool touching = Input::touchCount() > 0;
    const platform::Touch touch = touching ? Input::GetTouch(0) : platform::Touch{};

    // Mouse and first touch exclude each other within each step, so a touch that is also reported
    // as a mouse press is handled once.
    if (Input::GetMouseButtonDown(0))
        run(CheckGridType::Select, mouse);
    else if (touching && touch.phase == platform::TouchPhase::Began)
        run(CheckGridType::Select, touch.position);

    // Release runs before Move. It clears the selection, so a Move in the same frame finds no held
    // team and cannot shift the one just dropped.
    if (Input::GetMouseButtonUp(0))
        run(CheckGridType::Release, mouse);
    else if (touching && touch.phase == platform::TouchPhase::Ended)
        run(CheckGridType::Release, touch.position);

    if (Input::GetMouseButton(0))
        run(CheckGridType::Move, mouse);
    else if (touching && touch.phase == platform::TouchPhase::Moved)
        run(CheckGridType::Move, touch.position);
}

void RobotGridManager::CheckGridOperation(const platform::Ray& ray, CheckGridType check_type,
                                          platform::Vector2 screen_position) {
    RobotGrid* grid = nullptr;
    platform::RaycastHit hit;
    if (platform::Physics::Raycast(ray, kRayLength, mLayerMask, hit) && hit.collider)
        grid = hit.collider->GetComponent<RobotGrid>();
    if (!grid) {
        // A drop beside the board still has to end the drag, or the team would stay held. A Move
        // beside the board is ignored, so the team waits on the last slot it was shown on.
        if (check_type == CheckGridType::Release) TryToReleaseGrid(nullptr, screen_position);
        return;
    }
    switch (check_type) {
        case CheckGridType::Select:
            TryToSelectGrid(grid);
            break;
        case CheckGridType::Move:
            TryToMoveGrid(grid);
            break;
        case CheckGridType::Release:
            TryToReleaseGrid(grid, screen_position);
            break;
    }
}

int RobotGridManager::LevelMaxLimit() {
    return RobotTeamManager::mInstance ? RobotTeamManager::mInstance->mLevelMaxLimit : 5;
}

bool RobotGridManager::CanMerge(const RobotTeam& a, const RobotTeam& b) {
    // With a limit of 5, two 104 teams can merge and two 105 teams cannot.
    return a.mTeamID == b.mTeamID && a.Level() < LevelMaxLimit();
}

void RobotGridManager::RefreshMarkers() {
    // Each slot redraws its marker from its own state, which wipes highlights. Highlights
    // therefore have to be set after this call.
    for (const auto& ref : mGridList)
        if (RobotGrid* grid = ref.get()) grid->UpdateGrid();
}

void RobotGridManager::RefreshMainPanel() {
    if (sHooks.mRefreshMainPanel) sHooks.mRefreshMainPanel();
}

void RobotGridManager::ShowBadge(const platform::Vector3& position, const RobotTeam& team, bool is_move_ok,
                                 bool is_upgrade_ok) {
    if (RobotTeamUI* badge = RobotTeamUI::mInstance)
        badge->UpdateUI(position, team, is_move_ok, is_upgrade_ok);
}

void RobotGridManager::TryToSelectGrid(RobotGrid* grid) {
    // Forgets the slot crossed in an earlier drag; without this, a press and release with no move
    // between could drop the team there.
    mLastOKGrid.Reset();
    RobotTeam* team = grid ? grid->team() : nullptr;
    if (!team || !grid->mIsUnlock) return;
    mCurrentSelectedGrid = grid;
    team->FireTrigger("Selected");
    RefreshMarkers();
    grid->ShowMarker(mGridSelectedColor);
    team->SetHeld(true);
    // Teams with another id are marked and dimmed, so the possible merge partners stand out.
    // Holding a 101 dims a 201 and a 102 but leaves a second 101 as it is.
    for (const auto& ref : mGridList) {
        RobotGrid* other = ref.get();
        RobotTeam* other_team = other && other != grid ? other->team() : nullptr;
        if (!other_team || other_team->mTeamID == team->mTeamID) continue;
        other->ShowMarker(mGridSelectedColor);
        other_team->DimUnits(materialTm_PlanB);
    }
    mBlueEffOpen();
    ShowBadge(grid->GroundPosition(), *team, true, false);
    mIsFirstTimeTouchRobot = false;
}

// Only the team's position changes; both slots keep their teams and nothing is saved. That is what
// lets a drop elsewhere simply send the team home.
void RobotGridManager::TryToMoveGrid(RobotGrid* grid) {
    RobotTeam* held = HeldTeam();
    if (!grid || !grid->mIsUnlock || !held) return;
    held->transform().SetPosition(grid->GroundPosition());
    RefreshMarkers();
    grid->ShowMarker(mGridSelectedColor);
    // Occupied slots are remembered too, because a drop there may merge or swap.
    mLastOKGrid = grid;
    // These two flags only feed the badge. TryToReleaseGrid decides by itself what the drop does.
    bool is_move_ok = true;
    bool is_upgrade_ok = false;
    if (const RobotTeam* under = grid->team()) {
        if (under->mTeamID == held->mTeamID && under->Level() < LevelMaxLimit() && under->Level() != 7)
            is_upgrade_ok = under != held;
        else
            is_move_ok = false;
    }
    ShowBadge(grid->GroundPosition(), *held, is_move_ok, is_upgrade_ok);
}

void RobotGridManager::TryToReleaseGrid(RobotGrid* grid, platform::Vector2 screen_position) {
    (void)screen_position;  // drops on the main panel are not part of any flow
    RobotGrid* held_grid = mCurrentSelectedGrid.get();
    RobotTeam* held = HeldTeam();
    // With nothing held the method ends before mLastDrop is reset, so the result of the previous
    // drop stays readable.
    if (!held_grid || !held) return;
    // A merge destroys the dragged team. The reference then turns empty, whereas the plain pointer
    // would dangle when the held state is cleared below.
    const platform::Ref<RobotTeam> held_ref(held);
    // Read now because the badge needs it at the end.
    const int level = held->Level();
    platform::Vector3 badge_position;
    mLastDrop = {GridDropOutcome::None, held_grid->mGridID, 0, 0};

    // A free slot under the pointer wins. Otherwise the slot last crossed is used, so a drop
    // beside the board or on a locked slot still goes where the team was last shown.
    if (grid && grid->IsFree()) mLastOKGrid = grid;
    RobotGrid* target = mLastOKGrid.get();
    bool plain_move = false;
    bool merged = false;
    if (target && target->IsFree()) {
        // Between these two lines the team is linked to both slots, so the save has to wait until
        // the old slot is reset.
        target->mRobotTeam = held;
        held_grid->mRobotTeam.Reset();
        held->transform().SetPosition(target->GroundPosition());
        held->FireTrigger("Idle");
        SaveGridRobotTeam();
        badge_position = target->GroundPosition();
        plain_move = true;
        mLastDrop.mOutcome = GridDropOutcome::Moved;
    } else if (target && target != held_grid && target->team()) {
        if (CanMerge(*held, *target->team())) {
            const int merged_level = MergeUnit(target, held_grid);
            if (RobotTeamUI* badge = RobotTeamUI::mInstance)
                badge->MergeTeam(target->GroundPosition(), merged_level);
            target->mCompoundParticleShot();
            FirstMergeStep();
            if (AudioManager* audio = AudioManager::mInstance)
                audio->PlayAudio(audio->mFuseClip, target->GroundPosition());
            merged = true;
            mLastDrop.mOutcome = GridDropOutcome::Merged;
        } else {
            ChangeRobotPosition(held_grid, target);
            // The badge follows the dragged team to where it now stands.
            badge_position = target->GroundPosition();
            mLastDrop.mOutcome = GridDropOutcome::Swapped;
        }
    } else {
        // Reached when no slot was crossed or the target is the team's own slot. Setting the
        // target to the home slot makes mLastDrop report equal from and to ids.
        badge_position = CurrentMoveIgnore();
        mLastDrop.mOutcome = GridDropOutcome::SentHome;
        target = held_grid;
    }
    // The merge effect of the effect manager stops here once that manager exists.

    if (RobotTeam* dragged = held_ref.get()) dragged->SetHeld(false);
    if (!plain_move) mBlueEffOpen();
    RestoreAllTeams();
    // After a merge the badge already shows the merged level, so it is not overwritten or hidden
    // here.
    if (!merged) {
        if (RobotTeamUI* badge = RobotTeamUI::mInstance) {
            badge->UpdateUI(badge_position, level);
            badge->HideDelay(kDropBadgeSeconds);
        }
    }
    // Must follow CurrentMoveIgnore, which finds the home slot through this reference.
    mCurrentSelectedGrid.Reset();
    RefreshMarkers();
    for (const auto& ref : mGridList)
        if (RobotGrid* slot = ref.get(); slot && slot->IsEmpty()) slot->mCompoundParticleShot();

    mLastDrop.mToGridID = target ? target->mGridID : 0;
    // Taken from the slot and not from the dragged team, which no longer exists after a merge: two
    // 101 teams end as 102 here.
    const RobotTeam* result = target ? target->team() : nullptr;
    mLastDrop.mTeamID = result ? result->mTeamID : 0;
}

int RobotGridManager::MergeUnit(RobotGrid* grid_to, RobotGrid* grid_from) {
    RobotTeam* kept = grid_to ? grid_to->team() : nullptr;
    RobotTeam* dragged = grid_from ? grid_from->team() : nullptr;
    if (!kept || !dragged) return kept ? kept->Level() : 0;
    RobotTeamManager* roster = RobotTeamManager::mInstance;
    // The next level is the next id, so two 103 teams ask for 104. It is created before the old
    // ones are destroyed, so without a template both teams survive and the dragged one goes back
    // to its slot.
    RobotTeam* merged = roster ? roster->GetRobotTeam(kept->mTeamID + 1) : nullptr;
    if (!merged) {
        dragged->transform().SetPosition(grid_from->GroundPosition());
        dragged->FireTrigger("Idle");
        return kept->Level();
    }
    platform::Object::DestroyImmediate(&kept->gameObject());
    platform::Object::DestroyImmediate(&dragged->gameObject());
    // Both slots are emptied before the placement, so the save it triggers lists the merged team
    // alone.
    grid_from->mRobotTeam.Reset();
    grid_to->mRobotTeam.Reset();
    AddRobotTeamToGrid(merged, grid_to, true);
    RefreshMainPanel();
    const RobotTeam* now = grid_to->team();
    return now ? now->Level() : 0;
}

void RobotGridManager::ChangeRobotPosition(RobotGrid* grid1, RobotGrid* grid2) {
    if (!grid1 || !grid2) return;
    // The references are swapped first, and each team is then moved to the slot that now holds it.
    // An empty slot works too: the other slot's team simply moves over.
    std::swap(grid1->mRobotTeam, grid2->mRobotTeam);
    for (RobotGrid* grid : {grid1, grid2}) {
        if (RobotTeam* team = grid->team()) {
            team->transform().SetPosition(grid->GroundPosition());
            team->FireTrigger("Idle");
        }
    }
    SaveGridRobotTeam();
}

// Needs mCurrentSelectedGrid still set; without it the result is a zero position. Nothing is
// saved, because the slots never changed during the drag.
platform::Vector3 RobotGridManager::CurrentMoveIgnore() {
    RobotGrid* home = mCurrentSelectedGrid.get();
    if (!home) return {};
    const platform::Vector3 position = home->GroundPosition();
    if (RobotTeam* team = home->team()) {
        team->transform().SetPosition(position);
        team->FireTrigger("Idle");
    }
    return position;
}

void RobotGridManager::RestoreAllTeams() {
    for (const auto& ref : mGridList) {
        RobotGrid* grid = ref.get();
        if (RobotTeam* team = grid ? grid->team() : nullptr) {
            team->FireUnitTrigger("idle");
            team->RestoreUnitMaterials();
        }
    }
}

void RobotGridManager::FirstMergeStep() {
    // The presence of the key counts, not its value. It is saved before the hooks are called, so
    // the event is sent once per account even if a hook leads to another merge.
    if (AccountConfig::HasKey(AccountConfig::kFirstMergeRobot)) return;
    mErgodicGridShot();
    AccountConfig::SetValue(AccountConfig::kFirstMergeRobot, "True");
    AccountConfig::SaveAccount();
    if (sHooks.mSendEvent) sHooks.mSendEvent(kFirstMergeEvent);
    if (sHooks.mOnFirstMerge) sHooks.mOnFirstMerge();
}

// Dims like TryToSelectGrid does, but goes by the team id alone and picks nothing up. The team
// itself and its twins keep their look.
void RobotGridManager::mMaterialsTm(const RobotTeam& team) {
    for (const auto& ref : mGridList) {
        RobotGrid* grid = ref.get();
        RobotTeam* other = grid ? grid->team() : nullptr;
        if (!other || other->mTeamID == team.mTeamID) continue;
        grid->ShowMarker(mGridSelectedColor);
        other->DimUnits(materialTm_PlanB);
    }
}

void RobotGridManager::mMaterialsTmShot(RobotTeam& team) {
    // Restores the whole board, not only the teams that were dimmed, so no record of them is
    // needed.
    RestoreAllTeams();
    team.SetHeld(false);
    RefreshMarkers();
}

}  // namespace Vantor
