#include "battle/ArcherArrow.h"

#include "battle/BattleTable.h"
#include "hub/GamingPanel.h"
#include "platform/kernel/GameObject.h"
#include "platform/kernel/Quaternion.h"
#include "platform/kernel/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/TrailRenderer.h"
#include "platform/tween/Tween.h"
#include "presentation/EffectManager.h"

#include <algorithm>

namespace Vantor {
namespace {

/// Seconds left on the HUD's fleeing countdown; 0 without a HUD.
int RunAwayCountdown() {
    const GamingPanel* hud = GamingPanel::Current();
    return hud ? hud->mRunAwayTime : 0;
}

/// Bonus levels are every tenth overall level.
bool IsBonusLevel() {
    const BattleTable* table = BattleTable::mInstance;
    return table && table->mLevel % 10 == 0;
}

}  // namespace

void ArcherArrow::Awake() {
    mArrawTransform = transform().Find("Arrow");
    mParticleSystem = gameObject().GetComponentInChildren<platform::ParticleEmitter>(true);
    mTrailRenderer = gameObject().GetComponentInChildren<platform::TrailRenderer>(true);
}

void ArcherArrow::DropLinks() {
    mArrawTransform.Reset();
    mParticleSystem.Reset();
    mTrailRenderer.Reset();
}

void ArcherArrow::FireAnArrow(const platform::Vector3& from, const platform::Vector3& to) {
    platform::Transform& t = transform();
    // A projectile thrown again before it landed starts its new flight from scratch. One that landed or was
    // recalled has no flight left to stop (its arc ended or was killed), so the tween search is spared.
    if (mIsInUse) platform::Tween::Kill(t);
    mIsInUse = true;
    gameObject().SetActive(true);
    t.SetPosition(from);
    if ((to - from).sqrMagnitude() > 1e-8f) t.LookAt(to);
    if (platform::TrailRenderer* trail = mTrailRenderer.get()) trail->Clear();

    mFlyTime = mFlySpeed > 0.0f ? platform::Vector3::Distance(from, to) / mFlySpeed : 0.0f;
    mCurrentFlySpeed = 0;
    platform::Ref<ArcherArrow> self(this);
    // Linear, so the arc peaks halfway through the flight, where the tilt passes level.
    platform::Tween::Jump(t, to, mJumpHeight, 1, mFlyTime).SetEase(platform::Ease::Linear).OnComplete([self] {
        if (ArcherArrow* arrow = self.get()) arrow->HitGround(arrow->gameObject());
    });
    if (platform::Transform* visible = mArrawTransform.get()) visible->SetLocalEulerAngles(mArrowRotationUp);
}

void ArcherArrow::Update() {
    platform::Transform* visible = mArrawTransform.get();
    if (!visible) return;
    if (platform::TrailRenderer* trail = mTrailRenderer.get()) {
        const bool high = transform().position().y > kTrailHeight;
        if (trail->emitting() != high) trail->SetEmitting(high);
        if (trail->enabled() != high) trail->SetEnabled(high);
    }
    mCurrentFlySpeed += platform::Time::deltaTime();
    const float t = mFlyTime > 0.0f ? mCurrentFlySpeed / mFlyTime : 1.0f;
    visible->SetLocalEulerAngles(platform::Vector3::Lerp(mArrowRotationUp, -mArrowRotationUp, t));
}

void ArcherArrow::HitGround(platform::GameObject& obj) {
    if (IsBonusLevel() && RunAwayCountdown() > 0)
        if (BattleTable* table = BattleTable::mInstance) {
            table->mScore += 1;
            if (EffectManager* effects = EffectManager::mInstance) effects->mGetScoreUp("", obj.transform());
            if (GamingPanel* hud = GamingPanel::Current()) hud->AddScore(table->mScore);
        }
    const platform::Vector3 at = obj.transform().position();
    Land();
    if (EffectManager* effects = EffectManager::mInstance) effects->ArcherHit(at);
}

void ArcherArrow::Land() {
    mIsInUse = false;
    gameObject().SetActive(false);
    if (platform::ParticleEmitter* particles = mParticleSystem.get()) particles->Stop();
}

void ArcherArrow::Recall() {
    platform::Tween::Kill(transform());
    Land();
    if (platform::TrailRenderer* trail = mTrailRenderer.get()) trail->Clear();
}

std::vector<platform::Ref<RobotBase>> ArcherArrow::UnitsWithin(const platform::Vector3& center, float radius,
                                                               int spared_layer) {
    static std::vector<platform::Collider*> hits;  // storage reused from blast to blast
    platform::Physics::OverlapSphere(center, radius, platform::Physics::kDefaultRaycastLayers, hits);
    std::vector<platform::Ref<RobotBase>> units;
    // A blast meets a few dozen units at most: a look through the list beats a hash set's allocations.
    const auto listed = [&units](const RobotBase* unit) {
        return std::any_of(units.begin(), units.end(), [unit](const auto& u) { return u.get() == unit; });
    };
    for (platform::Collider* collider : hits) {
        platform::GameObject& go = collider->gameObject();
        if (go.layer() == spared_layer) continue;
        if (RobotBase* unit = go.GetComponent<RobotBase>(); unit && !listed(unit)) units.emplace_back(unit);
    }
    return units;
}

}  // namespace Vantor
