#pragma once

#include "platform/kernel/Component.h"
#include "platform/kernel/Ref.h"
#include "platform/kernel/Routine.h"
#include "platform/kernel/Vector3.h"

namespace Vantor {

class GridMarker;
class GridParticle;
class RobotTeam;

/// One slot of the merge grid: its id (the key of the grid save), whether it is usable, the team standing
/// on it, its floor marker and its two effects. The grid controller (`RobotGridManager`) owns the rules;
/// a slot only shows its state.
///
/// Its parts are children found at Awake: "Marker" (`GridMarker`), "UnlockEffect" and "CompoundEffect"
/// (`GridParticle`).
class RobotGrid : public platform::ComponentT<RobotGrid> {
public:
    static constexpr float kHintLoopSeconds = 0.8f;

    RobotGrid() = default;
    /// Copies the settings only; the copy collects its own parts and holds no team.
    RobotGrid(const RobotGrid& other);

    platform::Ref<RobotTeam> mRobotTeam;
    int mGridID = 101;
    bool mIsUnlock = true;
    platform::Ref<GridMarker> mUI;
    platform::Ref<GridParticle> mUnParticleSystem;
    platform::Ref<GridParticle> mCompoundParticle;
    /// The pick-me hint loop keeps running while set.
    bool mIsParticle = true;

    /// The live team on the slot; nullptr when empty (a destroyed team counts as absent).
    RobotTeam* team() const;
    bool IsEmpty() const { return team() == nullptr; }
    /// Unlocked and empty: a slot a new team may take.
    bool IsFree() const { return mIsUnlock && IsEmpty(); }
    /// Where a team on this slot stands: the slot's x and z at height 0.
    platform::Vector3 GroundPosition() const;

    /// Marker = the grid's unlocked sprite when unlocked, else its locked sprite.
    void UpdateGrid();
    /// Shows `sprite` on the marker (the selected and dimmed look).
    void ShowMarker(const std::string& sprite);
    /// When unlocked: shows the unlock burst and plays it once.
    void OpenUnPar();
    /// When a team stands here: shows and plays the pick-me hint and starts its loop.
    void mOpenRobotTeamParticle();
    /// Stops the hint loop and hides the hint.
    void mShotRobotTeamParticle();
    /// Shows the merge hint, denser for higher teams (5, 10 or 20 per second for levels 1, 2 and above).
    void mCompoundParticlePlay();
    void mCompoundParticleShot();
    /// Whether the merge hint shows.
    bool IsCompoundParticleShown() const;

    void Awake() override;

private:
    platform::Routine mParticleLoop();
    platform::RoutineId mParticleLoopId = 0;
};

}  // namespace Vantor
