/*
 * Shows effects at world positions by moving shared emitters and playing them, and launches
 * projectiles from pools that grow on demand. Emitter lists are addressed by fixed index, so the
 * order in which EffectRig fills them decides which effect a hit shows. For grouped emitters only
 * the first is moved, because the rig parents the others to it. A missing emitter, template or
 * free projectile makes a call do less or nothing instead of failing. ReleaseBattle resets the
 * state that carries over between calls: the hit counter and the pools.
 */
#include "presentation/EffectManager.h"

#include "battle/ArcherArrow.h"
#include "battle/BattleTable.h"
#include "battle/BomberBomb.h"
#include "battle/DeadDot.h"
#include "battle/MagicBall.h"
#include "platform/kernel/GameObject.h"
#include "platform/kernel/Log.h"
#include "platform/kernel/Random.h"
#include "platform/render/FloatingText.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/tween/Sequence.h"
#include "presentation/EffectRig.h"

namespace Vantor {

EffectManager* EffectManager::mInstance = nullptr;

namespace {

// Added to the caller's position by the effects that play at ground level, such as the team, boss
// and compound ones.
constexpr platform::Vector3 kGroundLift{0.0f, 0.1f, 0.0f};
constexpr platform::Vector3 kScoreLift{0.0f, 2.0f, 0.0f};
constexpr int kFireworkSteps = 100;

// Treats an index past the end and a reference whose emitter is gone alike: one warning and
// nullptr. Callers test the result, so one missing emitter does not stop the rest of its group.
platform::ParticleEmitter* At(const std::vector<EffectManager::Emitter>& list, size_t i, const char* what) {
    platform::ParticleEmitter* emitter = i < list.size() ? list[i].get() : nullptr;
    if (!emitter) platform::Log::Warning("EffectManager: {} has no emitter {}", what, i);
    return emitter;
}

void MoveTo(platform::ParticleEmitter& emitter, const platform::Vector3& position) {
    emitter.transform().SetPosition(position);
}

/// A hidden copy of a pool's template, under the template's parent.
template <class T>
T* CopyOf(const T& element) {
    platform::GameObject* copy =
        platform::GameObject::Instantiate(element.gameObject(), element.transform().parent());
    // Pool elements wait hidden; showing one is left to its own launch or placement call.
    copy->SetActive(false);
    return copy->template GetComponent<T>();
}

/// The first free projectile from index 1, or a new copy while the pool is below `limit`; nullptr when
/// every one is in flight and the pool is full.
template <class T>
T* TakeProjectile(std::vector<platform::Ref<T>>& pool, size_t limit) {
    // Starts at 1 because the template must stay available as the source of copies. Nothing here
    // sets mIsInUse, so the caller has to launch the element it receives before asking for
    // another.
    for (size_t i = 1; i < pool.size(); ++i)
        if (T* element = pool[i].get(); element && !element->mIsInUse) return element;
    const T* source = pool.empty() ? nullptr : pool.front().get();
    // The limit counts the template and entries whose object is gone. With kArrowLimit = 100 at
    // most 99 arrows can fly at once, and the next request gets nullptr.
    if (!source || pool.size() >= limit) return nullptr;
    T* copy = CopyOf(*source);
    pool.emplace_back(copy);
    return copy;
}

/// Copies destroyed from the last down to index 1, the template freed and hidden, `warm` hidden copies
/// appended.
template <class T>
void Rebuild(std::vector<platform::Ref<T>>& pool, int warm, const char* what) {
    // Stops at size 1 so that the template survives. An entry whose object is already gone is just
    // dropped from the list.
    while (pool.size() > 1) {
        if (T* element = pool.back().get()) platform::Object::Destroy(&element->gameObject());
        pool.pop_back();
    }
    T* source = pool.empty() ? nullptr : pool.front().get();
    if (!source) {
        platform::Log::Warning("EffectManager: the {} pool has no template", what);
        return;
    }
    // The template is reset before the warm copies are made from it, not after.
    source->mIsInUse = false;
    source->gameObject().SetActive(false);
    // `source` points at the component, not at the vector's element, so it stays valid when
    // emplace_back reallocates the pool.
    for (int i = 0; i < warm; ++i)
        pool.emplace_back(CopyOf(*source));
}

}  // namespace

EffectManager& EffectManager::Create() {
    return EffectRig::Build();
}

void EffectManager::Awake() {
    // The newest manager wins: the warning is only a notice, and the assignment below happens
    // either way.
    if (mInstance && mInstance != this)
        platform::Log::Warning("EffectManager: a second manager on '{}' replaces the one in use",
                               gameObject().name());
    mInstance = this;
}

void EffectManager::OnDestroy() {
    // The check keeps a replaced manager, destroyed later, from clearing the pointer to its
    // successor.
    if (mInstance == this) mInstance = nullptr;
}

// --- Melee hit sparks -------------------------------------------------------------------------------

void EffectManager::PlayMelee(size_t first, size_t last, const platform::Vector3& position,
                              const platform::Vector3& offset) {
    // Moving the head carries the rest of the group, whose emitters are its children, so `first`
    // must be a group's head index. If the head is missing, the others still play where they last
    // stood.
    if (platform::ParticleEmitter* head = At(mMeleeParticle, first, "mMeleeParticle"))
        MoveTo(*head, position + offset);
    for (size_t i = first; i <= last; ++i)
        if (platform::ParticleEmitter* emitter = At(mMeleeParticle, i, "mMeleeParticle")) emitter->Play();
}

void EffectManager::MeleeHit(const platform::Vector3& position) {
    PlayMelee(0, 2, position, mMeleeParticleOffset);
}

// Shares emitters 0 to 2 with MeleeHit, so a call to either moves the same group.
void EffectManager::MeleeHit2(const platform::Vector3& position) {
    PlayMelee(0, 2, position, mMeleeParticleOffset);
}

void EffectManager::MeleeHitPangZi(const platform::Vector3& position) {
    PlayMelee(3, 4, position, mMeleeParticleOffset);
}

void EffectManager::MeleeHitGaoErFu(const platform::Vector3& position) {
    PlayMelee(5, 5, position, mMeleeParticleOffset);
}

void EffectManager::MeleeHitGaoErFu_Boss(const platform::Vector3& position) {
    // Counts before choosing. From the reset value 1, successive calls see 2, 3, 4, 5, 6 and play
    // emitters 6, 7, 6, 6, 7.
    GaoErFuNumber += 1;
    const size_t emitter = GaoErFuNumber % 3 == 0 ? 7 : 6;
    PlayMelee(emitter, emitter, position, mMeleeParticleOffset_Boss);
}

// Borrows the big spark of MeleeHitGaoErFu_Boss, at the ordinary offset and without touching the
// counter.
void EffectManager::MeleeHitGaoErFuBoss2(const platform::Vector3& position) {
    PlayMelee(7, 7, position, mMeleeParticleOffset);
}

void EffectManager::MeleeHitPangZi_Boss(const platform::Vector3& position) {
    PlayMelee(8, 9, position, mMeleeParticleOffset_Boss);
}

void EffectManager::MeleeHit_Boss(const platform::Vector3& position) {
    PlayMelee(10, 12, position, mMeleeParticleOffset_Boss);
}

void EffectManager::MeleeHit_Office(const platform::Vector3& position) {
    PlayMelee(13, 13, position, mMeleeParticleOffset);
}

void EffectManager::MeleeHit_Office_boss(const platform::Vector3& position) {
    PlayMelee(14, 14, position, mMeleeParticleOffset);
}

// --- Bursts -----------------------------------------------------------------------------------------

void EffectManager::Burst(const std::vector<Emitter>& list, const platform::Vector3& position,
                          std::initializer_list<int> counts, const char* what) {
    // As in PlayMelee, moving the first emitter takes its children along.
    if (platform::ParticleEmitter* head = At(list, 0, what)) MoveTo(*head, position);
    size_t i = 0;
    // Counts pair with emitters by position, and `i` advances even past a missing emitter, so the
    // later pairs stay aligned. Emitters beyond the last count emit nothing.
    for (int count : counts)
        if (platform::ParticleEmitter* emitter = At(list, i++, what)) emitter->Emit(count);
}

// With the rig's death group this gives 8 puff, 20 sparks and 10 smoke particles.
void EffectManager::PlayDeathEffect(const platform::Vector3& position) {
    Burst(mDeathParticleList, position, {8, 20, 10}, "mDeathParticleList");
}

void EffectManager::ArcherHit(const platform::Vector3& position) {
    Burst(mArcherMeleeParticle, position + mMeleeParticleOffset, {3, 2}, "mArcherMeleeParticle");
}

void EffectManager::BombExplosion(const platform::Vector3& position) {
    Burst(mBombExplosion, position + mBombExplosionOffset, {5, 5, 5, 3}, "mBombExplosion");
}

void EffectManager::MagicExplosion(const platform::Vector3& position) {
    Burst(mMagicExplosion, position + mMagicExplosionOffset, {1, 6, 3}, "mMagicExplosion");
}

void EffectManager::GetScore(const platform::Vector3& position) {
    Burst(mGetScore, position + kScoreLift, {1, 5}, "mGetScore");
}

void EffectManager::RobotTeamShowUp(const platform::Vector3& position) {
    // These emitters are siblings, not a head with children, so each one has to be moved itself.
    for (const Emitter& ref : mTeamShowUpParticle)
        if (platform::ParticleEmitter* emitter = ref.get()) {
            MoveTo(*emitter, position + kGroundLift);
            emitter->Play();
        }
}

void EffectManager::BossDieEffect(const platform::Vector3& position) {
    if (platform::ParticleEmitter* emitter = mBossDieParticle.get()) {
        MoveTo(*emitter, position + kGroundLift);
        emitter->Play();
    }
}

void EffectManager::RobotCompoundEffect(const platform::Vector3& position) {
    if (platform::ParticleEmitter* emitter = At(mRobotCompoundParticle, 0, "mRobotCompoundParticle")) {
        MoveTo(*emitter, position + kGroundLift);
        // The rig builds this object hidden, and RobotCompoundEffectShot hides it again, so it
        // must be shown before it plays.
        emitter->gameObject().SetActive(true);
        emitter->Play();
    }
}

void EffectManager::RobotCompoundEffectShot() {
    if (platform::ParticleEmitter* emitter = At(mRobotCompoundParticle, 0, "mRobotCompoundParticle")) {
        emitter->gameObject().SetActive(false);
        emitter->Stop();
    }
}

void EffectManager::PerfectRobotEffect(const platform::Vector3& position) {
    const platform::GameObject* source = mPerfectPrefabs.get();
    if (!source) return;
    // Each call gets its own copy, so bursts can overlap. The copy goes under the template's
    // parent, not under the hidden template, where it could not become active.
    platform::GameObject* copy = platform::GameObject::Instantiate(*source, source->transform().parent());
    copy->transform().SetPosition(position + kGroundLift);
    // Activation also starts the copy's EffectLifetime, which later destroys it; no reference is
    // kept here.
    copy->SetActive(true);
    for (platform::GameObject* child : copy->ChildObjects())
        if (platform::ParticleEmitter* emitter = child->GetComponent<platform::ParticleEmitter>())
            emitter->Play();
}

void EffectManager::PlayEffect(const platform::Vector3&) {}
void EffectManager::Lego_Dead_1_Open(const platform::Vector3&) {}
void EffectManager::Lego_Dead_AI_Open(const platform::Vector3&) {}

// --- Projectiles --------------------------------------------------------------------------------------

void EffectManager::FireAnArrow(const platform::Vector3& from, const platform::Vector3& to, int, bool) {
    FireAnArrowChapter03(from, to);
}

// A null result means the pool is exhausted or has no template, and the shot is then silently
// skipped.
void EffectManager::FireAnArrowChapter03(const platform::Vector3& from, const platform::Vector3& to) {
    if (ArcherArrow* arrow = TakeProjectile(mArcherArrowList_White, kArrowLimit))
        arrow->FireAnArrow(from, to);
}

void EffectManager::FireABomb(const platform::Vector3& from, const platform::Vector3& to, int layer) {
    if (BomberBomb* bomb = TakeProjectile(mBomberBombList, kBombLimit)) bomb->FireABomb(from, to, layer);
}

void EffectManager::FireAMagic(const platform::Vector3& from, const platform::Vector3& to, int layer,
                               float damage) {
    if (MagicBall* ball = TakeProjectile(mMagicBallList, kMagicLimit))
        ball->FireAMagic(from, to, layer, damage);
}

void EffectManager::ShotAllmArcherList() {
    for (size_t i = 1; i < mArcherArrowList_White.size(); ++i)
        if (ArcherArrow* arrow = mArcherArrowList_White[i].get()) arrow->Recall();
}

// --- Ground marks -------------------------------------------------------------------------------------

void EffectManager::CreateDeadDot(const platform::Vector3& position, const UnitMaterial& mat) {
    DeadDot* dot = nullptr;
    for (const auto& ref : mDeadDotList)
        if (DeadDot* d = ref.get(); d && !d->mIsInUse) {
            dot = d;
            break;
        }
    // Ground marks have no growth limit, unlike projectiles: when every one is in use the list
    // grows by one, and a mark is dropped only if the template is missing.
    if (!dot) {
        const DeadDot* source = mDeadDotList.empty() ? nullptr : mDeadDotList.front().get();
        if (!source) return;
        dot = CopyOf(*source);
        mDeadDotList.emplace_back(dot);
    }
    dot->CreateDot(position, mat);
}

void EffectManager::HideDeadDot() {
    for (const auto& ref : mDeadDotList)
        if (DeadDot* dot = ref.get()) dot->gameObject().SetActive(false);
}

// --- Screen effects -----------------------------------------------------------------------------------

void EffectManager::PlayFireWork() {
    // The empty check also protects the modulo below from a zero divisor.
    if (!mFirwork || mFirworkPoint.empty()) return;
    platform::Sequence steps = platform::Sequence::Create();
    for (int i = 0; i < kFireworkSteps; ++i) {
        // Cycles through the points in order: with five points, step 7 uses point 2.
        const platform::Vector3 point = mFirworkPoint[static_cast<size_t>(i) % mFirworkPoint.size()];
        // Captures the reference and the point by value, because the callback runs long after this
        // function returns. The emitter is looked up again at each step in case it has gone by
        // then.
        steps.AppendCallback([emitter = mFirwork, point] {
            if (platform::ParticleEmitter* e = emitter.get()) {
                MoveTo(*e, point);
                e->Play();
            }
        });
        // Each gap is drawn now, while the sequence is built. A hundred gaps of 0.4 to 1 s make
        // the show last between 40 and 100 s.
        steps.AppendInterval(platform::Random::Range(0.4f, 1.0f));
    }
    // Ties the sequence to this object, since its steps outlast the call.
    steps.SetLink(gameObject());
}

void EffectManager::ShotFireWork() {
    if (platform::ParticleEmitter* emitter = mFirwork.get()) emitter->Stop();
}

void EffectManager::mGetScoreUp(const std::string& _money, const platform::Transform& position) {
    if (platform::FloatingText* text = mFloatingText.get()) text->Show(_money, position);
}

void EffectManager::CheckChapter() {
    const BattleTable* table = BattleTable::mInstance;
    platform::ParticleEmitter* sparkle = mGetScoreRenderer.get();
    // Both entries are required, because the index below can be 0 or 1. Without a battle table the
    // sparkle keeps its present colour.
    if (!table || !sparkle || mGetScoreChapter.size() < 2) return;
    // Only the material's colour is applied to the emitter.
    sparkle->SetColor(mGetScoreChapter[table->mChapter == "01" ? 0 : 1].mColor);
}

void EffectManager::ReleaseBattle() {
    GaoErFuNumber = 1;
    RebuildPools();
}

// Sizes afterwards include the template: 101 marks, 61 arrows, 21 bombs and 21 magic balls. Arrows
// can then grow by 39 more before reaching their limit, bombs and magic balls by 29 each.
void EffectManager::RebuildPools() {
    Rebuild(mDeadDotList, kWarmDots, "dead dot");
    Rebuild(mArcherArrowList_White, kWarmArrows, "arrow");
    Rebuild(mBomberBombList, kWarmBombs, "bomb");
    Rebuild(mMagicBallList, kWarmMagicBalls, "magic ball");
}

}  // namespace Vantor
