#pragma once

#include "battle/UnitLook.h"
#include "platform/kernel/Component.h"
#include "platform/kernel/Ref.h"
#include "platform/kernel/Vector3.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace platform {
class FloatingText;
class GameObject;
class ParticleEmitter;
class Transform;
}  // namespace platform

namespace Vantor {

class ArcherArrow;
class BomberBomb;
class DeadDot;
class MagicBall;

/// Every short visual effect of the game and the pools of flying projectiles. Callers hand it a world
/// position; it moves a prepared emitter there and plays it, or launches a pooled projectile. It never
/// makes emitters, only projectile, ground-mark and perfect-burst copies.
///
/// One instance, `mInstance`, from Awake to OnDestroy. Its parts are prepared in the scene (Create builds
/// them); each pool's element 0 is its template, kept hidden, and the other elements are copies under the
/// template's parent. The pools are rebuilt warm at every battle release.
class EffectManager : public platform::ComponentT<EffectManager> {
public:
    static EffectManager* mInstance;

    /// Pool growth limits (the template included) and the warm copies made at each release.
    static constexpr size_t kArrowLimit = 100;
    static constexpr size_t kBombLimit = 50;
    static constexpr size_t kMagicLimit = 50;
    static constexpr int kWarmDots = 100;
    static constexpr int kWarmArrows = 60;
    static constexpr int kWarmBombs = 20;
    static constexpr int kWarmMagicBalls = 20;
    /// Name of the object Create builds.
    static constexpr const char* kObjectName = "EffectManager";

    EffectManager() = default;
    /// Copies the settings only: a copy finds no parts and owns no pool.
    EffectManager(const EffectManager& other)
        : ComponentT(other),
          mGetScoreChapter(other.mGetScoreChapter),
          mFirworkPoint(other.mFirworkPoint),
          mMeleeParticleOffset(other.mMeleeParticleOffset),
          mMeleeParticleOffset_Boss(other.mMeleeParticleOffset_Boss),
          mBombExplosionOffset(other.mBombExplosionOffset),
          mMagicExplosionOffset(other.mMagicExplosionOffset) {}

    using Emitter = platform::Ref<platform::ParticleEmitter>;
    std::vector<Emitter> mDeathParticleList;
    std::vector<Emitter> mTeamShowUpParticle;
    std::vector<Emitter> mMeleeParticle;
    std::vector<Emitter> mArcherMeleeParticle;
    std::vector<Emitter> mBombExplosion;
    std::vector<Emitter> mMagicExplosion;
    std::vector<Emitter> mGetScore;
    /// The score sparkle's emitter whose material follows the chapter, and the two chapter materials.
    Emitter mGetScoreRenderer;
    std::vector<UnitMaterial> mGetScoreChapter;
    Emitter mBossDieParticle;
    std::vector<Emitter> mRobotCompoundParticle;
    Emitter mFirwork;
    std::vector<platform::Vector3> mFirworkPoint;
    /// Hidden template of the perfect-launch burst; its direct children carry the emitters.
    platform::Ref<platform::GameObject> mPerfectPrefabs;
    platform::Ref<platform::FloatingText> mFloatingText;

    platform::Vector3 mMeleeParticleOffset{0.0f, 0.8f, 0.0f};
    platform::Vector3 mMeleeParticleOffset_Boss{0.0f, 1.5f, 0.0f};
    platform::Vector3 mBombExplosionOffset{0.0f, 0.2f, 0.0f};
    platform::Vector3 mMagicExplosionOffset{0.0f, 0.4f, 0.0f};

    std::vector<platform::Ref<ArcherArrow>> mArcherArrowList_White;
    std::vector<platform::Ref<BomberBomb>> mBomberBombList;
    std::vector<platform::Ref<MagicBall>> mMagicBallList;
    std::vector<platform::Ref<DeadDot>> mDeadDotList;

    /// Hits of the golf boss effect since the last release (every third plays the big spark).
    int GaoErFuNumber = 1;

    /// Builds the effects rig in the scene being built (emitters, projectile and mark templates, the
    /// perfect burst, the floating text) with warm pools, and returns its manager.
    static EffectManager& Create();

    // Melee hit sparks.
    void MeleeHit(const platform::Vector3& position);
    void MeleeHit2(const platform::Vector3& position);
    void MeleeHitPangZi(const platform::Vector3& position);
    void MeleeHitGaoErFu(const platform::Vector3& position);
    /// Emitter 6, or 7 on every third call since the last release.
    void MeleeHitGaoErFu_Boss(const platform::Vector3& position);
    void MeleeHitGaoErFuBoss2(const platform::Vector3& position);
    void MeleeHitPangZi_Boss(const platform::Vector3& position);
    void MeleeHit_Boss(const platform::Vector3& position);
    void MeleeHit_Office(const platform::Vector3& position);
    void MeleeHit_Office_boss(const platform::Vector3& position);

    // Bursts.
    void PlayDeathEffect(const platform::Vector3& position);
    void ArcherHit(const platform::Vector3& position);
    void BombExplosion(const platform::Vector3& position);
    void MagicExplosion(const platform::Vector3& position);
    void GetScore(const platform::Vector3& position);
    void RobotTeamShowUp(const platform::Vector3& position);
    void BossDieEffect(const platform::Vector3& position);
    void RobotCompoundEffect(const platform::Vector3& position);
    void RobotCompoundEffectShot();
    /// A new copy of the perfect burst at the position; the copy removes itself once it has played.
    void PerfectRobotEffect(const platform::Vector3& position);
    // Kept for the callers that name them; they show nothing.
    void PlayEffect(const platform::Vector3& position);
    void Lego_Dead_1_Open(const platform::Vector3& position);
    void Lego_Dead_AI_Open(const platform::Vector3& position);

    // Projectiles. A launch that finds its pool busy and at its limit is dropped.
    /// The thrower's id and side do not choose the projectile: every arrow is the chapter-3 chair.
    void FireAnArrow(const platform::Vector3& from, const platform::Vector3& to, int _id,
                     bool is_player = false);
    void FireAnArrowChapter03(const platform::Vector3& from, const platform::Vector3& to);
    void FireABomb(const platform::Vector3& from, const platform::Vector3& to, int layer);
    void FireAMagic(const platform::Vector3& from, const platform::Vector3& to, int layer, float damage);
    /// Hides every arrow but the template and stops its particles (the battle is over on screen).
    void ShotAllmArcherList();

    // Ground marks.
    void CreateDeadDot(const platform::Vector3& position, const UnitMaterial& mat);
    void HideDeadDot();

    // Screen effects.
    /// The win fireworks: 100 bursts over the firework points, 0.4 to 1 s apart.
    void PlayFireWork();
    void ShotFireWork();
    /// Shows `_money` rising from `position` (nothing without a floating-text component).
    void mGetScoreUp(const std::string& _money, const platform::Transform& position);
    /// Chapter "01" gives the score sparkle material 0 of `mGetScoreChapter`, any other chapter material 1.
    void CheckChapter();
    /// After a battle: the golf counter back to 1 and every pool rebuilt warm.
    void ReleaseBattle();

    void Awake() override;
    void OnDestroy() override;

    /// Every pool rebuilt: copies destroyed, templates freed and hidden, the warm copies appended (the
    /// release does it; the scene builder too, so that the first battle starts warm).
    void RebuildPools();

private:
    /// Moves melee emitter `first` to `position` + `offset` and plays emitters `first` .. `last`.
    void PlayMelee(size_t first, size_t last, const platform::Vector3& position,
                   const platform::Vector3& offset);
    /// Moves `list[0]` to `position` and emits `counts[i]` from `list[i]`.
    static void Burst(const std::vector<Emitter>& list, const platform::Vector3& position,
                      std::initializer_list<int> counts, const char* what);
};

}  // namespace Vantor
