/*
 * Shows the state of one merge-grid slot through a floor marker and two particle effects. Awake
 * finds these children, and the methods skip an effect that was not found. The unlock burst and
 * the pick-me hint share mUnParticleSystem, so stopping the hint also hides a burst still playing.
 */
#include "grid/RobotGrid.h"

#include "battle/RobotTeam.h"
#include "core/UiParts.h"
#include "grid/GridMarker.h"
#include "grid/GridParticle.h"
#include "grid/RobotGridManager.h"
#include "platform/kernel/GameObject.h"

namespace Vantor {
namespace {

void ShowEffect(GridParticle* effect, bool shown) {
    if (effect) effect->gameObject().SetActive(shown);
}

}  // namespace

RobotGrid::RobotGrid(const RobotGrid& other)
    : ComponentT(other), mGridID(other.mGridID), mIsUnlock(other.mIsUnlock), mIsParticle(other.mIsParticle) {}

// Checks IsAlive as well as the reference, so a slot counts as empty as soon as its team is
// destroyed, without anyone clearing mRobotTeam.
RobotTeam* RobotGrid::team() const {
    RobotTeam* t = mRobotTeam.get();
    return t && t->gameObject().IsAlive() ? t : nullptr;
}

platform::Vector3 RobotGrid::GroundPosition() const {
    const platform::Vector3 p = transform().position();
    return {p.x, 0.0f, p.z};
}

void RobotGrid::UpdateGrid() {
    const RobotGridManager* grid = RobotGridManager::mInstance;
    if (!grid) return;
    ShowMarker(mIsUnlock ? grid->mGridUnLockColor : grid->mGridLockColor);
}

void RobotGrid::ShowMarker(const std::string& sprite) {
    if (GridMarker* marker = mUI.get()) marker->SetSprite(sprite);
}

void RobotGrid::OpenUnPar() {
    if (!mIsUnlock) return;
    if (GridParticle* burst = mUnParticleSystem.get()) {
        ShowEffect(burst, true);
        burst->Play();
    }
}

void RobotGrid::mOpenRobotTeamParticle() {
    if (IsEmpty()) return;
    if (GridParticle* hint = mUnParticleSystem.get()) {
        ShowEffect(hint, true);
        hint->Play();
    }
    // Set before the loop starts, since mParticleLoop ends at once when it finds the flag false.
    mIsParticle = true;
    // One loop per slot: a second start replaces the first.
    StopCoroutine(mParticleLoopId);
    mParticleLoopId = StartCoroutine(mParticleLoop());
}

void RobotGrid::mShotRobotTeamParticle() {
    StopCoroutine(mParticleLoopId);
    mParticleLoopId = 0;
    mIsParticle = false;
    ShowEffect(mUnParticleSystem.get(), false);
}

void RobotGrid::mCompoundParticlePlay() {
    GridParticle* hint = mCompoundParticle.get();
    if (!hint) return;
    const RobotTeam* t = team();
    // A slot without a team reads as level 0 and gets the rate of level 3 and up, 20.
    const int level = t ? t->Level() : 0;
    ShowEffect(hint, true);
    hint->SetEmissionRate(level == 1 ? 5.0f : level == 2 ? 10.0f : 20.0f);
    hint->Play();
}

void RobotGrid::mCompoundParticleShot() {
    ShowEffect(mCompoundParticle.get(), false);
}

bool RobotGrid::IsCompoundParticleShown() const {
    const GridParticle* hint = mCompoundParticle.get();
    return hint && hint->gameObject().activeSelf();
}

void RobotGrid::Awake() {
    mUI = UiParts::ChildComponent<GridMarker>(transform(), "Marker");
    mUnParticleSystem = UiParts::ChildComponent<GridParticle>(transform(), "UnlockEffect");
    mCompoundParticle = UiParts::ChildComponent<GridParticle>(transform(), "CompoundEffect");
}

// Restarts the effect every 0.8 seconds; the Stop makes each Play begin afresh. The flag is tested
// once per round, so mShotRobotTeamParticle also stops the coroutine itself.
platform::Routine RobotGrid::mParticleLoop() {
    while (mIsParticle) {
        if (GridParticle* hint = mUnParticleSystem.get()) {
            hint->Stop();
            hint->Play();
        }
        co_await platform::WaitForSeconds{kHintLoopSeconds};
    }
}

}  // namespace Vantor
