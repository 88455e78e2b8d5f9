/*
 * Runs one battle unit from creation to release: it walks to a target, strikes on a cooldown,
 * takes damage and dies. Awake collects the parts, BattleStart sets the full stats, and
 * PlayAnimatorWalk then turns them into current health and pace, so it belongs after BattleStart.
 * From there Update drives the unit each frame, while the collision callbacks fill
 * mEnemyInCollider, from which the attack methods pick whom to hit. Death by damage, by falling
 * out or by a die trigger goes through IAmDead, which takes effect once. Other units are held as
 * Refs that are looked up again at each use, since they can vanish in between.
 */
#include "battle/RobotBase.h"

#include "battle/BattleTable.h"
#include "battle/ColorManager.h"
#include "battle/RobotTeam.h"
#include "battle/TargetCandidates.h"
#include "config/ConfigManager.h"
#include "core/AccountConfig.h"
#include "core/GameLayers.h"
#include "hub/GamingPanel.h"
#include "platform/anim/Animator.h"
#include "platform/kernel/GameObject.h"
#include "platform/kernel/Log.h"
#include "platform/kernel/Random.h"
#include "platform/kernel/Time.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "presentation/AudioManager.h"
#include "presentation/EffectManager.h"

#include <algorithm>
#include <cstdio>

namespace Vantor {
namespace {

/// A talent level of the record; 0 when the record or the key is missing (the boot creates them).
int TalentLevel(const char* key) {
    return AccountConfig::HasKey(key) ? AccountConfig::GetInt(key, 0) : 0;
}

// The launch rating picks one of the chapter's factors, which PlayAnimatorWalk applies to cooldown
// and animation speed. A value outside the enum gives a neutral 1.
float ChapterFactor(const ConfigManager::ChapterConfig& chapter, ArrowResult rating) {
    switch (rating) {
        case ArrowResult::ooops:
            return chapter.mOps;
        case ArrowResult::good:
            return chapter.mGood;
        case ArrowResult::great:
            return chapter.mGreat;
        case ArrowResult::awesome:
            return chapter.mAwesome;
        case ArrowResult::perfect:
            return chapter.mPerfest;
    }
    return 1;
}

EffectManager* Effects() {
    return EffectManager::mInstance;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Start

void RobotBase::BattleStart() {
    if (IsBonusTarget())
        if (GamingPanel* hud = GamingPanel::Current()) hud->SetRunAwayTime();
    mIsWin = false;
    // The bonus target keeps the stats of its template, so it needs no row and logs no warning.
    if (!IsBonusTarget()) {
        const ConfigManager::RobotConfig* row =
            ConfigManager::mInstance ? ConfigManager::mInstance->GetRobotConfig(mUnitID) : nullptr;
        if (row) {
            mHP = row->mHp;
            mDamage = row->mDamage;
        } else {
            platform::Log::Warning("RobotBase: no stat row for unit {}; the template's stats stay", mUnitID);
        }
    }
    if (OnPlayerLayer()) {
        // Chair throwers skip the office talents and take the archer ones. Another unit whose
        // IsArcher is true takes both sets, and they multiply: level 5 in both health talents
        // gives 1.1 x 1.1 = 1.21 times the health.
        if (mRobotUnitType != RobotUnitType::ChairThrower) {
            mHP *= 1 + 0.02f * TalentLevel(AccountConfig::kOfficeHpdLevel);
            mDamage *= 1 + 0.02f * TalentLevel(AccountConfig::kOfficeAttackLevel);
            mAttackCD *= 1 - 0.01f * TalentLevel(AccountConfig::kOfficeAttackCdLevel);
        }
        if (IsArcher()) {
            mHP *= 1 + 0.02f * TalentLevel(AccountConfig::kArcherHpLevel);
            mDamage *= 1 + 0.02f * TalentLevel(AccountConfig::kArcherAttackLevel);
            mAttackCD *= 1 - 0.01f * TalentLevel(AccountConfig::kArcherAttackCdLevel);
        }
    }
    mIsDead = false;
    mStoodDown = false;
    mFlung = false;
    if (mRobotUnitType != RobotUnitType::spear) FireTrigger("ready");
}

// Sends the unit into the fight. IsBattle is set last, and until then Update makes ordinary units
// stand instead of walking to their target.
void RobotBase::PlayAnimatorWalk() {
    mCurrentHp = mHP;
    const bool player = OnPlayerLayer();
    // On level 1 a player unit starts from this fixed health whatever its stats; mHP itself stays
    // as BattleStart left it.
    if (player && BattleTable::mInstance && BattleTable::mInstance->mLevel == 1) mCurrentHp = kLevelOneHp;
    if (player && ConfigManager::mInstance) {
        if (const auto chapter = ConfigManager::mInstance->GetCurrentChapterConfig()) {
            const float factor = ChapterFactor(*chapter, mArrowResult);
            // A factor of 1.25 shortens a cooldown of 2 s to 1.6 s and plays the attack 1.25 times
            // as fast, so swing and blow keep the same relation. Zero would make the cooldown
            // infinite and a negative factor would turn it negative, hence the check.
            if (factor > 0) {
                mAttackCD /= factor;
                mAnimationSpeed = factor;
            } else {
                platform::Log::Error("RobotBase: chapter {} has a launch factor of {}; the pace stays",
                                     chapter->mID, factor);
            }
        }
    }
    mCurrentForceFator = mForceFator;
    if (!KeepsDistance()) FireTrigger("walk");
    // The random delay spreads the first throws of a team over 0.4 s instead of starting them
    // together.
    Invoke([this] { PlayArcherArrackAnim(); }, platform::Random::Range(0.1f, 0.5f));
    if (mArrowResult == ArrowResult::perfect)
        if (EffectManager* fx = Effects()) fx->PerfectRobotEffect(transform().position());
    IsBattle = true;
}

void RobotBase::PlayArcherArrackAnim() {
    const bool throws =
        mRobotUnitType == RobotUnitType::ChairThrower || (mRobotUnitType == RobotUnitType::bomber && !mIsWin);
    if (!throws) return;
    if (platform::Animator* animator = mMeshAnimator.get()) LookAtAnimatorState(*animator);
    // The call comes a moment after PlayAnimatorWalk, and the unit may have died in the meantime.
    if (!mIsDead) FireAttackTrigger();
}

void RobotBase::SeperateFromTeam(const platform::Vector3& velocity) {
    if (mIsDead) return;
    // Physics takes over from here: the body stops being kinematic before it gets its launch
    // velocity, and the collider goes on so that contacts can be reported.
    if (platform::Rigidbody* body = mRigidbody.get()) {
        body->SetIsKinematic(false);
        body->SetVelocity(velocity);
    }
    if (platform::Collider* collider = mCollider.get()) collider->SetEnabled(true);
    mIsMoveBySelf = true;
    mIsLookAtTarget = true;
}

// ---------------------------------------------------------------------------------------------------
// Target search

void RobotBase::FindAttckTarget(const std::vector<platform::Ref<RobotTeam>>& enemy_team_list, bool) {
    if (mIsDead) return;
    const TargetCandidates candidates(enemy_team_list, mAttackTarget.get());
    // Spread out: with more than three candidates, take the first one nobody has chosen yet, or any one at
    // random when all are taken (the scan then went through the whole list, so `seen` is the count).
    const TargetCandidates::Front front = candidates.Scan(3);
    RobotBase* chosen = front.first;
    // With three candidates or fewer the first is taken even if others chose it already, so
    // several units may share a target.
    if (chosen && chosen->mIsAttacked && front.seen > 3) {
        chosen = front.firstUnattacked;
        if (!chosen) chosen = candidates.At(platform::Random::Range(0, front.seen));
    }
    // When no candidate is found the previous target stays as it is.
    if (chosen) {
        mAttackTarget = chosen;
        FaceTowards(chosen->transform().position());
        chosen->mIsAttacked = true;
    }
    // Stamped after a search without result too, so this is the time of the last search, not of
    // the last success.
    mLastFindTargetTime = static_cast<float>(platform::Time::time());
}

// ---------------------------------------------------------------------------------------------------
// Per frame

void RobotBase::Update() {
    // The dead and the winners stop here. A corpse is stood down once and then leaves by the short
    // path; a winner repeats the steps each frame, which keeps its sideways speed at zero while
    // its fall speed is left to physics.
    if (mIsDead || mIsWin) {
        // Half the field lies dead late in a fight: a corpse already stood down has nothing left to stop,
        // and looking at its agent again every frame would cost a cache miss per corpse.
        if (mIsDead && mStoodDown && mEnemyInCollider.empty()) {
            // A corpse flung by its death push still moves without a collider, so its height has
            // to be watched.
            if (mFlung) StopOnceFallenOut();
            return;
        }
        mEnemyInCollider.clear();
        platform::NavMeshAgent* agent = mNavMesh.get();
        if (agent && agent->enabled()) {
            agent->SetSpeed(0);
            agent->SetEnabled(false);
        }
        mStoodDown = mIsDead;
        if (mIsWin && !mIsDead)
            if (platform::Rigidbody* body = mRigidbody.get(); body && !body->isKinematic())
                body->SetVelocity({0, body->velocity().y, 0});
        return;
    }
    // Otherwise it would fall for ever, out of reach, and the battle would never end: it leaves as
    // through the die triggers.
    if (UnitTransform().position().y < kFallOutHeight) {
        IAmDead();
        return;
    }

    platform::Animator* animator = mMeshAnimator.get();
    if (animator) {
        LookAtAnimatorState(*animator);
        // The launch factor speeds up the attack state alone; walking and the other states play at
        // normal speed.
        const float speed = mInAttackState ? mAnimationSpeed : 1.0f;
        if (animator->speed() != speed) animator->SetSpeed(speed);
    }
    // Until one of the two flags is set, a spear unit idles, and the return also skips its
    // cooldown, steering and flight.
    if (mRobotUnitType == RobotUnitType::spear && !mDogAttack && !mDogZhuaqu) {
        FireTrigger("idle");
        return;
    }
    if (IsBonusTarget() && animator) animator->SetSpeed(1.0f);

    // AttackEnemy is expected to refill mCurrentCD; an override that did not would strike again on
    // every frame.
    if (mIsAttacking) {
        mCurrentCD -= platform::Time::deltaTime();
        if (mCurrentCD <= 0) AttackEnemy();
        // The blow can end this unit's own fight too. Going on would be harmful for a corpse,
        // because WalkTo switches back on the agent that IAmDead switched off.
        if (mIsDead || mIsWin) return;
    }

    // Nothing below moves a unit, so both positions hold for the whole step.
    RobotBase* target = mAttackTarget.get();
    const platform::Vector3 here = UnitTransform().position();
    // Without a target the unit steers to its own position at distance 0, so a ranged unit stands
    // and a melee unit gets a walk order that leads nowhere.
    const platform::Vector3 steer = target ? target->UnitTransform().position() : here;
    const float distance = target ? platform::Vector3::Distance(here, steer) : 0.0f;
    if (KeepsDistance()) {
        if (target && distance > kKeepDistance && IsBattle && !mIsRunAway)
            WalkTo(steer, kRangedWalkSpeed);
        else
            Stand();
    } else if (mRobotUnitType == RobotUnitType::spear && !mDogAttackFrist) {
        if (!IsBonusTarget()) Stand();
    } else if (IsBattle && !mIsRunAway) {
        // Stopping takes both closeness and a recorded contact with this very target. Closeness
        // alone could leave a gap between the bodies, and a contact with some other enemy must not
        // end the walk to the target.
        if (target && distance < 1 && HasContact(*target)) {
            Stand();
            // Holding a fleeing unit in place would keep it on the field, and the battle with it.
            if (!target->mIsRunAway) target->Stand();
        } else {
            // The speed is drawn anew on every frame, so walkers keep slightly out of step with
            // each other.
            WalkTo(steer, platform::Random::Range(kMeleeMinSpeed, kMeleeMaxSpeed));
        }
    } else if (!IsBattle && !IsBonusTarget()) {
        Stand();
    }

    // This comes last because a ranged unit that flees was told to stand above, and WalkTo has to
    // give it back its speed. The trigger is held back while the walk state already plays.
    if (mIsRunAway) {
        WalkTo(mAwardBossPos, kRunningSpeed);
        if (!mInWalkState) FireTrigger("walk");
    }
}

void RobotBase::LookAtAnimatorState(const platform::Animator& animator) {
    // A state keeps its name: only a change of state costs the name's copy and comparisons, and a frame
    // that finds the same state reads neither the name nor the controller's strings.
    const platform::AnimatorState* state = animator.currentState();
    // Null is also what DropLinks leaves behind, so two nulls prove nothing and the flags are read
    // afresh.
    if (state == mLookedAtState && state) return;
    mLookedAtState = state;
    const std::string& name = animator.currentStateName();
    mInAttackState = name == "attack";
    mInWalkState = name == "walk";
}

// Forgets the fight and heads for the exit. The flag makes Update repeat the order each frame with
// kRunningSpeed, so kRunAwaySpeed holds just until then.
void RobotBase::RunAway() {
    if (mIsDead) return;  // a corpse stays where it fell
    mEnemyInCollider.clear();
    mAttackTarget.Reset();
    WalkTo(mAwardBossPos, kRunAwaySpeed);
    mIsRunAway = true;
}

// ---------------------------------------------------------------------------------------------------
// Contacts

void RobotBase::OnCollisionEnter(const platform::Contact& contact) {
    if (mIsDead) return;
    // From its first touch on, a fleeing unit passes through others instead of being blocked by
    // them.
    if (mIsRunAway) BecomeRunningGhost();
    platform::GameObject* other = contact.gameObject.get();
    // The same layer means the same side. An object of another layer without a RobotBase adds no
    // contact, but still reaches the choice of animation below.
    if (!other || other->layer() == gameObject().layer()) return;
    if (RobotBase* enemy = other->GetComponent<RobotBase>()) {
        // HasContact keeps each unit in the list once. Any enemy contact also starts the attack
        // cycle that Update counts down.
        if (!HasContact(*enemy)) mEnemyInCollider.emplace_back(enemy);
        mIsAttacking = true;
    }

    RobotBase* target = mAttackTarget.get();
    // A melee unit more than 2 away from its target switches to its latest contact; ranged units
    // and those of id level 6 keep theirs. The local pointer follows, so walk_on below measures
    // the new target.
    if (IdLevel() != 6 && target && DistanceTo(*target) > 2 && !mEnemyInCollider.empty() &&
        !KeepsDistance()) {
        // Whoever walked into us is the nearer fight.
        if (RobotBase* latest = mEnemyInCollider.back().get()) {
            mAttackTarget = latest;
            target = latest;
        }
    }

    // Any recorded contact rules out walking. With no contact, a target 4 away means walk and one
    // 1.5 away means attack; a target of id level 6 or 7 gets the attack at any distance.
    const bool walk_on = target && target->IdLevel() != 6 && mLevel != 6 && target->IdLevel() != 7 &&
                         DistanceTo(*target) > 2 && mEnemyInCollider.empty();
    if (walk_on)
        FireTrigger("walk");
    else if (!mIsWin && !mIsDead)
        FireAttackTrigger();
    // Level seven gets this trigger in addition to the one chosen above, on either side.
    if (mLevel == 7 && !mEnemyInCollider.empty()) FireTrigger("attack2");
}

void RobotBase::OnCollisionExit(const platform::Contact& contact) {
    platform::GameObject* other = contact.gameObject.get();
    if (!other || other->layer() == gameObject().layer()) return;
    if (RobotBase* enemy = other->GetComponent<RobotBase>()) {
        // Comparing handles finds the entry without resolving each Ref in the list.
        const platform::Handle handle = enemy->handle();
        std::erase_if(mEnemyInCollider,
                      [handle](const platform::Ref<RobotBase>& unit) { return unit.handle() == handle; });
    }
}

void RobotBase::OnTriggerEnter(const platform::Contact& contact) {
    const platform::GameObject* other = contact.gameObject.get();
    if (other && other->layer() == GameLayers::Ground && other->name() == "die") IAmDead();
}

void RobotBase::BecomeRunningGhost() {
    platform::Collider* collider = mCollider.get();
    // Later touches end here, since the collider is a trigger by then.
    if (!collider || collider->isTrigger()) return;
    collider->SetIsTrigger(true);
    // The agent walks the unit along the ground; without a solid collider gravity would pull it under.
    if (platform::Rigidbody* body = mRigidbody.get()) {
        body->SetUseGravity(false);
        const platform::Vector3 v = body->velocity();
        // With gravity off, a fall speed left in the body would carry on, so the vertical part is
        // cleared and the horizontal part kept.
        body->SetVelocity({v.x, 0, v.z});
    }
}

// ---------------------------------------------------------------------------------------------------
// Attacks

bool RobotBase::TargetIsFar(const RobotBase& target) const {
    // A level-six unit finds no target far, and targets of level 6 or 7 are far for nobody, so
    // these fights happen on the spot. For the rest 3 is still in reach and 3.1 is far.
    return mLevel != 6 && target.mLevel != 6 && target.mLevel != 7 && !mIsWin && DistanceTo(target) > 3;
}

void RobotBase::AttackEnemy() {
    // Refilled before the early return, so a unit without a target also waits a full cooldown
    // before it tries again.
    mCurrentCD = mAttackCD;
    RobotBase* target = mAttackTarget.get();
    // A level-six unit may go on without a target and strike whoever touches it.
    if (!target && mLevel != 6) return;
    if (target && TargetIsFar(*target)) {
        // Out of reach: it counts as a contact all the same, so the blow below still lands.
        if (!HasContact(*target)) mEnemyInCollider.emplace_back(target);
        FireTrigger("walk");
    } else if (!mIsWin) {
        Stand();
        if (!mIsDead) FireAttackTrigger();
    }
    DropDeadContacts();
    // The blow goes to the oldest living contact, which need not be mAttackTarget. A far target
    // added above is last in line and is hit when no other contact lives.
    if (RobotBase* victim = StrikeVictim()) {
        Stand();
        AttackRobot(*victim);
    }
}

// Unlike AttackEnemy, this does not count a far target as a contact, so such a target takes no
// blow from afar. Dead contacts are dropped first because the choice between walking and attacking
// depends on whether the list is empty.
void RobotBase::AttackEnemy2() {
    if (mIsDead) return;
    mCurrentCD = mAttackCD;
    DropDeadContacts();
    RobotBase* target = mAttackTarget.get();
    if (!target && mLevel != 6) return;
    if (target && TargetIsFar(*target) && mEnemyInCollider.empty()) {
        FireTrigger("walk");
    } else if (!mIsWin) {
        Stand();
        if (!mIsDead) FireAttackTrigger();
    }
    if (RobotBase* victim = StrikeVictim()) AttackRobot2(*victim);
}

void RobotBase::AttackRobot(RobotBase& robot) {
    FaceTowards(robot.transform().position());
    robot.TakeDamage(mDamage);
}

void RobotBase::AttackRobot2(RobotBase& robot) {
    // A light vibration for enemy strikers once the haptics manager exists.
    if (EffectManager* fx = Effects()) fx->MeleeHit2(transform().position());
    robot.TakeDamage(mDamage);
    if (mCurrentHp < 0) IAmDead();
}

// Shows the blow and scores on the bonus target, but deals no damage; AttackRobot and AttackRobot2
// do that.
void RobotBase::AddAttackEffect() {
    EffectManager* fx = Effects();
    const platform::Vector3 at = transform().position();
    if (fx) {
        // The boss variants go by IdLevel, while the officer's extra effect below goes by mLevel
        // and comes on top of the default one.
        const bool boss_look = IdLevel() == 6 || IdLevel() == 7;
        switch (mRobotUnitType) {
            case RobotUnitType::Fatty:
                boss_look ? fx->MeleeHitPangZi_Boss(at) : fx->MeleeHitPangZi(at);
                break;
            case RobotUnitType::StickMan:
                boss_look ? fx->MeleeHitGaoErFu_Boss(at) : fx->MeleeHitGaoErFu(at);
                break;
            default:
                boss_look ? fx->MeleeHit_Boss(at) : fx->MeleeHit(at);
                break;
        }
        if (mRobotUnitType == RobotUnitType::Officer)
            mLevel < 6 ? fx->MeleeHit_Office(at) : fx->MeleeHit_Office_boss(at);
    }

    RobotBase* target = mAttackTarget.get();
    // Each effect against the bonus target adds one point to the table. Ranged attackers and
    // fleeing ones earn nothing.
    if (target && target->IsBonusTarget() && !KeepsDistance() && !mIsRunAway) {
        if (BattleTable* table = BattleTable::mInstance) ++table->mScore;
        if (fx) fx->mGetScoreUp("", target->transform());
        if (GamingPanel* hud = GamingPanel::Current())
            hud->AddScore(BattleTable::mInstance ? BattleTable::mInstance->mScore : 0);
    }
}

// ---------------------------------------------------------------------------------------------------
// Damage and death

void RobotBase::TakeDamage(float damage) {
    // A light vibration for enemy victims once the haptics manager exists.
    if (UnitLook* look = mRenderer.get(); look && !mIsDead) look->Flash();
    if (AudioManager* audio = AudioManager::mInstance; audio && !mIsDead)
        audio->PlayHitAudio(transform().position());
    // Damage to a corpse still lowers its health, but IAmDead returns at once for it.
    mCurrentHp -= damage;
    // Death needs health below zero: 10 health hit for 10 leaves 0 and does not trigger it, while
    // a hit for 11 does.
    if (mCurrentHp < 0) IAmDead();
}

void RobotBase::IAmDead() {
    if (mIsDead) return;
    // Set before anything else, so that a further call returns above and the gold, the effects and
    // the dot come once per death.
    mIsDead = true;
    // Makes the next Update do the full stand-down, which also clears the contacts this unit still
    // holds.
    mStoodDown = false;
    mCurrentHp = 0;
    TargetCandidates::NoteDeath(*this);

    EffectManager* fx = Effects();
    const platform::Vector3 at = transform().position();
    if (IdLevel() != 6 && fx) {
        const platform::Vector3 burst = at + platform::Vector3{0, 2, 0};
        CompareTag("AI") ? fx->Lego_Dead_AI_Open(burst) : fx->Lego_Dead_1_Open(burst);
    }
    if (GamingPanel* hud = GamingPanel::Current()) hud->NoteUnitCountsChanged();
    if (!mIsPlayer) PayDeathGold();
    // The player's dot is handed over 0.01 higher, so on level ground it does not share a plane
    // with an enemy dot.
    if (fx) fx->CreateDeadDot(mIsPlayer ? at + platform::Vector3{0, 0.01f, 0} : at, mDotMat);

    UnitLook* look = mRenderer.get();
    if (IsBonusTarget()) {
        if (look) look->SyncRenderer();  // greyed, though hidden
        // The whole object goes inactive, so the bonus target needs none of the pose, collider and
        // agent steps below.
        ShotThisGameobeject();
        return;
    }
    if (look) look->SetAllMaterials(DeadMat);

    // Level-six units fall without a death pose, but their corpse must not stay solid either: a solid
    // corpse wedged between two fighters keeps them apart for good and the fight never ends.
    const bool pushed = IdLevel() != 6 && PlayDeathAnimation();
    if (platform::Collider* collider = mCollider.get()) collider->SetEnabled(false);
    if (platform::NavMeshAgent* agent = mNavMesh.get()) agent->SetEnabled(false);
    // Without its collider a corpse would sink through the ground; one that was not flung stays where it
    // fell.
    mFlung = pushed;
    if (!pushed)
        if (platform::Rigidbody* body = mRigidbody.get()) body->SetIsKinematic(true);
}

void RobotBase::StopOnceFallenOut() {
    if (UnitTransform().position().y >= kFallOutHeight) return;
    // Once frozen the corpse needs no more watching, and with mFlung clear Update leaves it alone.
    mFlung = false;
    if (platform::Rigidbody* body = mRigidbody.get()) body->SetIsKinematic(true);
}

void RobotBase::PayDeathGold() {
    // The popup shows the amount with its fraction, while the score gets the whole part: 10 gold
    // at talent level 1 shows 10.2 and pays 10.
    const float gold = GoldWithTalent(DeathGold(IdLevel(), mRobotUnitType, mLevel),
                                      TalentLevel(AccountConfig::kGetGoldLevel));
    const int paid = static_cast<int>(gold);
    if (BattleTable* table = BattleTable::mInstance) table->mScore += paid;
    if (EffectManager* fx = Effects()) fx->mGetScoreUp(GoldText(gold), transform());
    if (GamingPanel* hud = GamingPanel::Current()) hud->AddScore(paid);
}

// Picks a death pose and returns true just when the corpse was really pushed. IAmDead relies on
// the result, since it freezes each body that was not.
bool RobotBase::PlayDeathAnimation() {
    platform::Animator* animator = mMeshAnimator.get();
    if (mRobotUnitType == RobotUnitType::spear) {
        if (animator) animator->SetBool("die11", true);
        return false;
    }
    switch (platform::Random::Range(0, 3)) {
        case 0: {
            if (animator) animator->SetBool("die22", true);
            // Collider and agent go off before the push, so that neither holds the corpse back.
            // IAmDead repeats this for the other poses.
            if (platform::Collider* collider = mCollider.get()) collider->SetEnabled(false);
            if (platform::NavMeshAgent* agent = mNavMesh.get()) agent->SetEnabled(false);
            const RobotBase* target = mAttackTarget.get();
            platform::Rigidbody* body = mRigidbody.get();
            // A kinematic body does not answer to forces, so without a movable body the pose plays
            // in place.
            if (!target || !body || body->isKinematic()) return false;
            platform::Vector3 away = (target->transform().position() - transform().position()).normalized();
            if (mIsPlayer) away = away * -1.0f;
            // Two units on exactly the same spot give no direction to push in.
            if (away.sqrMagnitude() == 0) return false;
            body->AddForce(away * kCorpsePush);
            return true;
        }
        case 1:
            if (animator) animator->SetBool("die33", true);
            return false;
        default:
            if (animator) animator->SetBool("die11", true);
            return false;
    }
}

// Gold for a kill before the talent bonus. A Fatty is worth 20 up to id level 3, 15 at level 4 and
// 100 at level 7; an id level above 7 pays 10 for any type.
int RobotBase::DeathGold(int id_level, RobotUnitType type, int level) {
    switch (id_level) {
        case 4:
            return type == RobotUnitType::StickMan ? 25 : 15;
        case 5:
            return 20;
        case 6:
            return level > 9 ? 152 : 10;
        case 7:
            switch (type) {
                case RobotUnitType::Officer:
                    return 80;
                case RobotUnitType::Fatty:
                    return 100;
                case RobotUnitType::StickMan:
                    return 170;
                default:
                    return 10;
            }
        default:
            if (id_level <= 3) return type == RobotUnitType::Fatty ? 20 : 10;
            return 10;
    }
}

// Each talent level adds two per cent, so 20 gold at level 5 comes to about 22.
float RobotBase::GoldWithTalent(int gold, int gold_talent_level) {
    // Each step rounds to float on purpose: 100 at level 3 pays 105 (105.99999), not 106. The volatile
    // stores keep the compiler from fusing the steps or carrying wider intermediates.
    const volatile float rate = 0.02f * static_cast<float>(gold_talent_level);
    const volatile float factor = 1.0f + rate;
    const volatile float product = static_cast<float>(gold) * factor;
    return product;
}

std::string RobotBase::GoldText(float gold) {
    char text[32];
    // Seven significant digits without trailing zeros: 10.2 prints as 10.2, and 105.99999 as 106.
    std::snprintf(text, sizeof text, "%.7g", static_cast<double>(gold));
    return text;
}

// ---------------------------------------------------------------------------------------------------
// Release

void RobotBase::ReleaseBattle() {
    mAttackTarget.Reset();
    mTarget.Reset();
    mEnemyInCollider.clear();
    target_random.clear();
    // With the team link gone, OnDestroy finds no team and does not call RemoveRobot.
    mRobotTeam.Reset();
    mRigidbody.Reset();
    mCollider.Reset();
    if (auto* animator = mMeshAnimator.get()) platform::Object::Destroy(animator);
    mMeshAnimator.Reset();
    if (auto* tail = mPerfectTail.get()) platform::Object::Destroy(tail);
    mPerfectTail.Reset();
    platform::Object::Destroy(&gameObject());
    mIsWin = false;
}

void RobotBase::ShotThisGameobeject() {
    // The object is hidden, not destroyed; ReleaseBattle does the destroying.
    gameObject().SetActive(false);
}

// ---------------------------------------------------------------------------------------------------
// Helpers

bool RobotBase::OnPlayerLayer() const {
    return gameObject().layer() == GameLayers::Player;
}

// Height counts here, unlike in Touches, so a unit above its target is farther away than it looks
// from the top.
float RobotBase::DistanceTo(const RobotBase& other) const {
    return platform::Vector3::Distance(transform().position(), other.transform().position());
}

bool RobotBase::HasContact(const RobotBase& robot) const {
    const platform::Handle handle = robot.handle();
    return std::any_of(mEnemyInCollider.begin(), mEnemyInCollider.end(),
                       [handle](const platform::Ref<RobotBase>& unit) { return unit.handle() == handle; });
}

void RobotBase::WalkTo(const platform::Vector3& point, float speed) {
    platform::NavMeshAgent* agent = mNavMesh.get();
    if (!agent) return;
    // This revives a disabled agent, so callers must rule out a corpse first.
    if (!agent->enabled()) agent->SetEnabled(true);
    agent->SetSpeed(speed);
    agent->SetDestination(point);
}

void RobotBase::Stand() {
    // The destination stays set and the agent enabled; the next WalkTo gives the speed back.
    if (platform::NavMeshAgent* agent = mNavMesh.get(); agent && agent->enabled()) agent->SetSpeed(0);
}

void RobotBase::FaceTowards(const platform::Vector3& point) {
    platform::Vector3 direction = point - transform().position();
    // Dropping the height keeps the unit upright. Within 0.0001 of the point there is no usable
    // direction, so it keeps its facing.
    direction.y = 0;
    if (direction.sqrMagnitude() > 1e-8f)
        transform().SetRotation(platform::Quaternion::LookRotation(direction));
}

void RobotBase::FireAttackTrigger() {
    FireTrigger(OnPlayerLayer() ? "attack" : "attack2");
}

// Removes the dead and the units that no longer exist. The order of the rest is kept, so the
// oldest contact stays first for FirstLivingContact.
void RobotBase::DropDeadContacts() {
    std::erase_if(mEnemyInCollider, [](const platform::Ref<RobotBase>& unit) {
        const RobotBase* robot = unit.get();
        return !robot || robot->mIsDead;
    });
}

RobotBase* RobotBase::FirstLivingContact() const {
    for (const auto& unit : mEnemyInCollider)
        if (RobotBase* robot = unit.get(); robot && robot->IsLiving()) return robot;
    return nullptr;
}

RobotBase* RobotBase::StrikeVictim() const {
    // A contact goes before the target. Null means that the swing hits nobody.
    if (RobotBase* contact = FirstLivingContact()) return contact;
    // Bodies that slid together slowly can come to rest a hair apart, where physics reports no contact;
    // pressed against each other like that, two fighters would otherwise swing at each other for ever.
    RobotBase* target = mAttackTarget.get();
    return target && target->IsLiving() && Touches(*target) ? target : nullptr;
}

// Approximates the body by a circle seen from above. A box of 2 by 1 at scale 1.5 gives 0.5 x 2 x
// 1.5 = 1.5, half of its longer side. The scale is taken without sign, so a mirrored unit keeps a
// positive radius, and a unit without a collider counts as a point.
float RobotBase::BodyRadius() const {
    const platform::Collider* collider = mCollider.get();
    if (!collider) return 0;
    const platform::ColliderShape shape = collider->shape();
    const platform::Vector3 scale = collider->transform().lossyScale();
    const float across = std::max(std::abs(scale.x), std::abs(scale.z));
    switch (shape.kind) {
        case platform::ColliderShape::Kind::Box:
            return 0.5f * std::max(shape.size.x, shape.size.z) * across;
        case platform::ColliderShape::Kind::Capsule:  // units stand upright
            return shape.radius * across;
        case platform::ColliderShape::Kind::Sphere:
            break;
    }
    return shape.radius * std::max(across, std::abs(scale.y));
}

bool RobotBase::Touches(const RobotBase& other) const {
    // Height is ignored, so uneven ground does not part two fighters. Radii of 0.5 each touch up
    // to a distance of 1 plus kTouchSlack.
    platform::Vector3 between = other.transform().position() - transform().position();
    between.y = 0;
    return between.magnitude() <= BodyRadius() + other.BodyRadius() + kTouchSlack;
}

// ---------------------------------------------------------------------------------------------------
// On the grid

void RobotBase::FireTrigger(const char* trigger) {
    if (auto* animator = mMeshAnimator.get()) animator->SetTrigger(trigger);
}

void RobotBase::SetHeld(bool held) {
    // Besides its animation, the flag lets a spear unit past the idle return in Update.
    mDogZhuaqu = held;
    if (held) FireTrigger("catch");
}

void RobotBase::DimWith(const UnitMaterial& dim) {
    UnitLook* look = mRenderer.get();
    if (!look) return;
    // Dimming an already dimmed unit must not overwrite its own materials with the dim ones.
    if (!look->IsDimmed()) mMaterial = look->materials();
    look->SetAllMaterials(dim);
}

void RobotBase::RestoreMaterials() {
    UnitLook* look = mRenderer.get();
    if (!look) return;
    std::vector<UnitMaterial> slots = look->materials();
    // The two lists may differ in length; slots without a saved material keep the one they show.
    for (size_t i = 0; i < mMaterial.size() && i < slots.size(); ++i)
        slots[i] = mMaterial[i];
    look->SetMaterials(std::move(slots));
}

void RobotBase::Cheer() {
    // From now on Update takes its stand-down path, which no longer touches the animator, so an
    // attack speed still in force has to be reset here.
    mIsWin = true;
    mIsMoveBySelf = false;
    if (auto* animator = mMeshAnimator.get()) {
        animator->SetSpeed(1.0f);
        animator->SetBool("cheer2", true);
    }
}

// ---------------------------------------------------------------------------------------------------
// Lifecycle

void RobotBase::DropLinks() {
    // These two are plain pointers, not Refs, and would dangle once their objects are gone.
    // CollectParts sets the first one again.
    mOwnTransform = nullptr;
    mLookedAtState = nullptr;
    mRobotTeam.Reset();
    mRigidbody.Reset();
    mCollider.Reset();
    mMeshAnimator.Reset();
    mRenderer.Reset();
    mTarget.Reset();
    mPerfectTail.Reset();
    target_random.clear();
    mNavMesh.Reset();
    mEnemyInCollider.clear();
    mAttackTarget.Reset();
}

void RobotBase::CollectParts() {
    platform::GameObject& go = gameObject();
    mOwnTransform = &go.transform();
    mRigidbody = go.GetComponent<platform::Rigidbody>();
    mCollider = go.GetComponent<platform::Collider>();
    mMeshAnimator = go.GetComponentInChildren<platform::Animator>(true);
    mRenderer = go.GetComponentInChildren<UnitLook>(true);
    platform::Transform* tail = transform().Find("PerfectTail");
    mPerfectTail = tail ? &tail->gameObject() : nullptr;
    mNavMesh = go.GetComponent<platform::NavMeshAgent>();
    // A team assigned beforehand is kept; otherwise the search starts at the parent object.
    if (!mRobotTeam) {
        if (platform::GameObject* parent = go.ParentObject())
            mRobotTeam = parent->GetComponentInParent<RobotTeam>();
    }
}

void RobotBase::InitAtCreation() {
    mIsWin = false;
    mIsPlayer = OnPlayerLayer();
    // Enemy units keep the dot of their formation.
    if (mIsPlayer && ColorManager::mInstance) mDotMat = ColorManager::mInstance->mPlayerDotMaterial;
    // The agent stays off until the first WalkTo enables it.
    if (auto* agent = mNavMesh.get()) agent->SetEnabled(false);
    if (auto* tail = mPerfectTail.get()) tail->SetActive(false);
    if (auto* animator = mMeshAnimator.get()) animator->SetSpeed(1.0f);
}

void RobotBase::Awake() {
    // The links come first because InitAtCreation works on them. Both steps are virtual:
    // RobotArcher adds its fire point to the first, and RobotAwardBoss leaves the second empty.
    CollectParts();
    InitAtCreation();
}

void RobotBase::OnDestroy() {
    // A unit removed alive still has to be noted; for a dead one IAmDead did it already.
    if (!mIsDead) TargetCandidates::NoteDeath(*this);
    if (RobotTeam* team = mRobotTeam.get()) team->RemoveRobot(*this);
}

}  // namespace Vantor
