/*
 * Builds in code the object tree that EffectManager works on: emitters under "Particles", one
 * hidden template per pool under "Pools", the perfect burst and the floating text. Small helpers
 * create the objects, and Build stores references to them in the manager's public lists. The order
 * of presets in each list is a contract with the manager, which picks emitters and particle counts
 * by index. Templates and score materials have to be in place before the closing calls that warm
 * the pools and colour the sparkle.
 */
#include "presentation/EffectRig.h"

#include "battle/ArcherArrow.h"
#include "battle/BomberBomb.h"
#include "battle/DeadDot.h"
#include "battle/MagicBall.h"
#include "platform/kernel/GameObject.h"
#include "platform/render/FloatingText.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/PrimitiveRenderer.h"
#include "platform/render/TrailRenderer.h"
#include "presentation/EffectLifetime.h"
#include "presentation/EffectManager.h"

#include <string>
#include <vector>

namespace Vantor {
namespace {

using platform::Color;
using platform::GameObject;
using platform::ParticleEmitter;
using platform::PrimitiveShape;
using platform::Transform;
using platform::Vector3;

/// Seconds a perfect-launch burst shows before its copy goes.
constexpr float kPerfectBurstSeconds = 2.0f;

ParticleEmitter& AddEmitter(Transform& parent, const std::string& name, const char* preset,
                            float size = 1.0f) {
    // The emitter gets an object of its own under `parent`, so it moves with whatever it is
    // attached to.
    GameObject* go = GameObject::Create(name, &parent);
    ParticleEmitter& emitter = go->AddComponent<ParticleEmitter>();
    emitter.SetPreset(preset);
    emitter.SetSizeScale(size);
    return emitter;
}

/// Emitters whose first is the group's head and the others ride on it.
std::vector<EffectManager::Emitter> AddGroup(Transform& parent, const std::string& name,
                                             std::initializer_list<const char*> presets, float size = 1.0f) {
    std::vector<EffectManager::Emitter> list;
    Transform* head = nullptr;
    int i = 0;
    for (const char* preset : presets) {
        // The first emitter goes under `parent`, the later ones under the first. {"puff",
        // "sparks", "smoke"} named "Death" gives Death_0 with the children Death_1 and Death_2, so
        // the manager moves all three by moving Death_0.
        ParticleEmitter& e =
            AddEmitter(head ? *head : parent, name + "_" + std::to_string(i++), preset, size);
        if (!head) head = &e.transform();
        list.emplace_back(&e);
    }
    return list;
}

void AddSolid(Transform& parent, const char* name, PrimitiveShape shape, const Vector3& size,
              const Vector3& position, const Color& color, float glow = 0.0f) {
    GameObject* go = GameObject::Create(name, &parent);
    // The position is local, so parts are laid out around the projectile's centre and travel with
    // it.
    go->transform().SetLocalPosition(position);
    auto& solid = go->AddComponent<platform::PrimitiveRenderer>();
    solid.SetShape(shape);
    solid.SetSize(size);
    solid.SetColor(color);
    solid.SetGlow(glow);
}

/// A hidden template object under `parent`; what is added to it never wakes.
GameObject* HiddenTemplate(Transform& parent, const char* name) {
    GameObject* go = GameObject::Create(name, &parent);
    // Hidden before the caller adds components, which is why callers must go through this helper
    // first and add parts afterwards.
    go->SetActive(false);
    return go;
}

/// The parts every thrown object has: the visible projectile "Arrow" (returned), a looping particle
/// effect on it that restarts whenever the projectile shows, and a trail.
Transform& AddFlightParts(GameObject& projectile, const char* particles, const Color& trail_color,
                          bool additive_trail) {
    Transform& visible = GameObject::Create("Arrow", &projectile.transform())->transform();
    // Sits on the visible child, so hiding and showing "Arrow" is what restarts the particles.
    ParticleEmitter& fx = AddEmitter(visible, "Particles", particles, 0.6f);
    fx.SetLoop(true);
    fx.SetPlayOnEnable(true);
    // The trail belongs to the projectile itself, so hiding the "Arrow" child alone does not
    // disable it.
    auto& trail = projectile.AddComponent<platform::TrailRenderer>();
    trail.SetTime(0.3f);
    trail.SetWidths(0.18f, 0.0f);
    // The end colour is the start colour at zero alpha, so the trail fades out while its width
    // tapers from 0.18 to 0.
    trail.SetColors(trail_color, trail_color.WithAlpha(0.0f));
    trail.SetAdditive(additive_trail);
    return visible;
}

void BuildArrowTemplate(Transform& pools, EffectManager& manager) {
    // Each template has its own parent object, and copies are created beside it, so a pool's
    // elements stay together in the tree.
    GameObject* go = HiddenTemplate(GameObject::Create("ArrowPool", &pools)->transform(), "ArcherArrow");
    Transform& chair = AddFlightParts(*go, "trail", Color{1.0f, 0.96f, 0.85f, 0.5f}, false);
    const Color wood = Color::FromRgb(0x9a6434);
    AddSolid(chair, "Seat", PrimitiveShape::Box, {0.46f, 0.06f, 0.46f}, {0, 0, 0}, wood);
    // Read as centred boxes, the parts meet exactly: the back spans y from 0.03 to 0.45 and starts
    // at the seat's top, and the legs span -0.39 to -0.03 and end at its underside.
    AddSolid(chair, "Back", PrimitiveShape::Box, {0.46f, 0.42f, 0.06f}, {0, 0.24f, -0.2f}, wood);
    AddSolid(chair, "LegsFront", PrimitiveShape::Box, {0.42f, 0.36f, 0.05f}, {0, -0.21f, 0.18f},
             Color::FromRgb(0x6b4424));
    AddSolid(chair, "LegsBack", PrimitiveShape::Box, {0.42f, 0.36f, 0.05f}, {0, -0.21f, -0.18f},
             Color::FromRgb(0x6b4424));
    // The list becomes exactly one element, the template at index 0, which TakeProjectile and
    // Rebuild rely on.
    manager.mArcherArrowList_White = {&go->AddComponent<ArcherArrow>()};
}

void BuildBombTemplate(Transform& pools, EffectManager& manager) {
    GameObject* go = HiddenTemplate(GameObject::Create("BombPool", &pools)->transform(), "BomberBomb");
    Transform& bomb = AddFlightParts(*go, "fire", Color{0.35f, 0.35f, 0.35f, 0.6f}, false);
    AddSolid(bomb, "Shell", PrimitiveShape::Sphere, {0.42f, 0.42f, 0.42f}, {0, 0, 0},
             Color::FromRgb(0x24262b));
    AddSolid(bomb, "Fuse", PrimitiveShape::Cylinder, {0.06f, 0.14f, 0.06f}, {0, 0.25f, 0},
             Color::FromRgb(0xc9a46a));
    manager.mBomberBombList = {&go->AddComponent<BomberBomb>()};
}

void BuildMagicTemplate(Transform& pools, EffectManager& manager) {
    GameObject* go = HiddenTemplate(GameObject::Create("MagicPool", &pools)->transform(), "MagicBall");
    const Color violet = Color::FromRgb(0xb25cff);
    // The orb is the one projectile with an additive trail, and the one solid given a glow.
    Transform& orb = AddFlightParts(*go, "magic", violet.WithAlpha(0.7f), true);
    AddSolid(orb, "Orb", PrimitiveShape::Sphere, {0.38f, 0.38f, 0.38f}, {0, 0, 0}, violet, 1.0f);
    manager.mMagicBallList = {&go->AddComponent<MagicBall>()};
}

void BuildDeadDotTemplate(Transform& pools, EffectManager& manager) {
    GameObject* go = HiddenTemplate(GameObject::Create("DeadDotPool", &pools)->transform(), "DeadDot");
    // A mark does not fly, so it has no "Arrow" child, particles or trail, just a flat disc 0.8
    // wide in x and z.
    auto& mark = go->AddComponent<platform::PrimitiveRenderer>();
    mark.SetShape(PrimitiveShape::Disc);
    mark.SetSize({0.8f, 1.0f, 0.8f});
    manager.mDeadDotList = {&go->AddComponent<DeadDot>()};
}

void BuildPerfectBurst(Transform& root, EffectManager& manager) {
    GameObject* go = HiddenTemplate(root, "PerfectBurst");
    // The template is inactive, so its own age does not advance; the clock runs only on copies
    // that have been activated.
    go->AddComponent<EffectLifetime>().mSeconds = kPerfectBurstSeconds;
    // The emitters must be direct children of the burst, since PerfectRobotEffect looks no deeper
    // when it starts them.
    AddEmitter(go->transform(), "Stars", "stars");
    AddEmitter(go->transform(), "Sparkle", "sparkle");
    AddEmitter(go->transform(), "Ring", "ring", 0.8f);
    manager.mPerfectPrefabs = go;
}

}  // namespace

EffectManager& EffectRig::Build() {
    GameObject* root = GameObject::Create(EffectManager::kObjectName);
    Transform& fx = GameObject::Create("Particles", &root->transform())->transform();
    EffectManager& m = root->AddComponent<EffectManager>();

    m.mDeathParticleList = AddGroup(fx, "Death", {"puff", "sparks", "smoke"});
    // Built singly instead of with AddGroup, because RobotTeamShowUp moves every emitter of this
    // list.
    m.mTeamShowUpParticle = {&AddEmitter(fx, "TeamShowUp_0", "ring"),
                             &AddEmitter(fx, "TeamShowUp_1", "dust")};
    // Melee sparks, in groups by the hits that play them: 0-2, 3-4, 5, 6, 7, 8-9, 10-12, 13, 14.
    auto append = [](std::vector<EffectManager::Emitter>& to, std::vector<EffectManager::Emitter> from) {
        to.insert(to.end(), from.begin(), from.end());
    };
    // The calls below fix the indices 0 to 14 by their order alone. Inserting or reordering a
    // group, or changing its number of presets, shifts all later ones and must be matched in the
    // manager's PlayMelee calls.
    append(m.mMeleeParticle, AddGroup(fx, "Melee", {"hit", "sparks", "dust"}));
    append(m.mMeleeParticle, AddGroup(fx, "MeleePangZi", {"hit", "dust"}, 1.4f));
    append(m.mMeleeParticle, AddGroup(fx, "MeleeGaoErFu", {"sparks"}));
    append(m.mMeleeParticle, AddGroup(fx, "MeleeGaoErFuBoss", {"hit"}, 1.8f));
    // Index 7 serves two effects: the periodic big spark of MeleeHitGaoErFu_Boss and every
    // MeleeHitGaoErFuBoss2.
    append(m.mMeleeParticle, AddGroup(fx, "MeleeGaoErFuBossBig", {"explosion"}, 1.5f));
    append(m.mMeleeParticle, AddGroup(fx, "MeleePangZiBoss", {"hit", "dust"}, 2.0f));
    append(m.mMeleeParticle, AddGroup(fx, "MeleeBoss", {"hit", "sparks", "puff"}, 1.8f));
    append(m.mMeleeParticle, AddGroup(fx, "MeleeOffice", {"stars"}));
    append(m.mMeleeParticle, AddGroup(fx, "MeleeOfficeBoss", {"stars"}, 1.6f));
    m.mArcherMeleeParticle = AddGroup(fx, "ArcherHit", {"hit", "dust"});
    // Presets line up with the counts in BombExplosion: 5 explosion, 5 fire, 5 smoke and 3 sparks.
    m.mBombExplosion = AddGroup(fx, "BombExplosion", {"explosion", "fire", "smoke", "sparks"}, 1.5f);
    // MagicExplosion emits 1 glow, 6 magic and 3 stars from these.
    m.mMagicExplosion = AddGroup(fx, "MagicExplosion", {"glow", "magic", "stars"}, 1.3f);
    m.mGetScore = AddGroup(fx, "GetScore", {"coins", "sparkle"});
    // Refers to the "sparkle" emitter of the group just built, so the order of those two presets
    // matters here as well.
    m.mGetScoreRenderer = m.mGetScore[1];
    // CheckChapter picks by position: white for chapter "01", light blue for any other.
    m.mGetScoreChapter = {{"ScoreSparkle_Chapter01", Color::white()},
                          {"ScoreSparkle", Color::FromRgb(0x9fe0ff)}};
    m.mBossDieParticle = &AddEmitter(fx, "BossDie", "explosion", 2.5f);
    ParticleEmitter& compound = AddEmitter(fx, "RobotCompound", "glow");
    // Stays hidden until RobotCompoundEffect activates it.
    compound.gameObject().SetActive(false);
    m.mRobotCompoundParticle = {&compound};
    m.mFirwork = &AddEmitter(fx, "Firework", "firework", 1.5f);
    m.mFirworkPoint = {{-4.0f, 7.0f, 8.0f},
                       {4.0f, 8.0f, 11.0f},
                       {0.0f, 9.0f, 14.0f},
                       {-6.0f, 6.0f, 12.0f},
                       {6.0f, 7.0f, 7.0f}};

    Transform& pools = GameObject::Create("Pools", &root->transform())->transform();
    BuildDeadDotTemplate(pools, m);
    BuildArrowTemplate(pools, m);
    BuildBombTemplate(pools, m);
    BuildMagicTemplate(pools, m);
    BuildPerfectBurst(root->transform(), m);
    m.mFloatingText =
        &GameObject::Create("FloatingText", &root->transform())->AddComponent<platform::FloatingText>();

    // Needs all four templates; a pool without one would only log a warning and stay empty.
    m.RebuildPools();
    // Comes after the sparkle and its two materials are set, since it returns early without them.
    m.CheckChapter();
    return m;
}

}  // namespace Vantor
