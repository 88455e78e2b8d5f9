#include "platform/render/ParticlePreset.h"

#include <map>

namespace platform {
namespace {

const Color kWhiteYellow = Color::FromRgb(0xfff6c8);
const Color kYellow = Color::FromRgb(0xffd23a);
const Color kOrange = Color::FromRgb(0xff8a2a);
const Color kSmoke = Color::FromRgb(0x8d877f);
const Color kViolet = Color::FromRgb(0xa764ff);
const Color kPink = Color::FromRgb(0xe08cff);
const Color kGold = Color::FromRgb(0xf5c542);

std::map<std::string, ParticlePreset> Build() {
    std::map<std::string, ParticlePreset> all;
    auto add = [&all](ParticlePreset p) { all[p.name] = std::move(p); };

    ParticlePreset sparks;
    sparks.name = "sparks";
    sparks.burst = 12;
    sparks.lifeMin = 0.18f, sparks.lifeMax = 0.38f;
    sparks.speedMin = 2.5f, sparks.speedMax = 5.5f;
    sparks.gravity = {0, -6, 0};
    sparks.sizeStart = 0.16f, sparks.sizeEnd = 0.03f;
    sparks.colors = {kWhiteYellow, kYellow, Color::white()};
    sparks.sprite = "fx/spark";
    sparks.blend = ParticleBlend::Additive;
    sparks.duration = 0.4f;
    add(sparks);

    ParticlePreset hit = sparks;
    hit.name = "hit";
    hit.burst = 6;
    hit.speedMax = 3.5f;
    hit.sizeStart = 0.24f;
    add(hit);

    ParticlePreset puff;
    puff.name = "puff";
    puff.burst = 8;
    puff.lifeMin = 0.5f, puff.lifeMax = 0.9f;
    puff.speedMin = 0.6f, puff.speedMax = 1.6f;
    puff.gravity = {0, 0.8f, 0};
    puff.drag = 1.5f;
    puff.sizeStart = 0.35f, puff.sizeEnd = 0.8f;
    puff.colors = {kOrange, kSmoke, Color::FromRgb(0xb3aaa0)};
    puff.radius = 0.25f;
    puff.spin = 90.0f;
    puff.duration = 0.9f;
    add(puff);

    ParticlePreset smoke = puff;
    smoke.name = "smoke";
    smoke.colors = {kSmoke, Color::FromRgb(0x6f6a64)};
    smoke.lifeMax = 1.3f;
    add(smoke);

    ParticlePreset explosion;
    explosion.name = "explosion";
    explosion.burst = 14;
    explosion.lifeMin = 0.25f, explosion.lifeMax = 0.55f;
    explosion.speedMin = 2.0f, explosion.speedMax = 4.5f;
    explosion.gravity = {0, 1.5f, 0};
    explosion.drag = 3.0f;
    explosion.sizeStart = 0.5f, explosion.sizeEnd = 1.0f;
    explosion.colors = {kOrange, kYellow, Color::FromRgb(0xff5a1f)};
    explosion.blend = ParticleBlend::Additive;
    explosion.spin = 120.0f;
    explosion.duration = 0.55f;
    add(explosion);

    ParticlePreset fire = explosion;
    fire.name = "fire";
    fire.burst = 0;
    fire.rate = 30;
    fire.loop = true;
    fire.shape = ParticleShape::Cone;
    fire.spread = 15;
    fire.speedMin = 0.8f, fire.speedMax = 1.6f;
    fire.sizeStart = 0.3f, fire.sizeEnd = 0.05f;
    add(fire);

    ParticlePreset magic;
    magic.name = "magic";
    magic.burst = 10;
    magic.lifeMin = 0.35f, magic.lifeMax = 0.7f;
    magic.speedMin = 1.0f, magic.speedMax = 3.0f;
    magic.gravity = {0, 1.0f, 0};
    magic.drag = 2.0f;
    magic.sizeStart = 0.28f, magic.sizeEnd = 0.05f;
    magic.colors = {kViolet, kPink, Color::FromRgb(0xd9c2ff)};
    magic.sprite = "fx/star";
    magic.blend = ParticleBlend::Additive;
    magic.spin = 200.0f;
    magic.duration = 0.7f;
    add(magic);

    ParticlePreset coins;
    coins.name = "coins";
    coins.burst = 6;
    coins.shape = ParticleShape::Cone;
    coins.spread = 35;
    coins.lifeMin = 0.6f, coins.lifeMax = 0.9f;
    coins.speedMin = 3.0f, coins.speedMax = 4.5f;
    coins.gravity = {0, -10, 0};
    coins.sizeStart = 0.3f, coins.sizeEnd = 0.26f;
    coins.colors = {Color::white()};
    coins.fadeTo = 0.6f;
    coins.sprite = "ui/coin";
    coins.spin = 360.0f;
    coins.duration = 0.9f;
    add(coins);

    ParticlePreset sparkle;
    sparkle.name = "sparkle";
    sparkle.burst = 6;
    sparkle.lifeMin = 0.4f, sparkle.lifeMax = 0.8f;
    sparkle.speedMin = 0.3f, sparkle.speedMax = 1.2f;
    sparkle.gravity = {0, 0.5f, 0};
    sparkle.sizeStart = 0.25f, sparkle.sizeEnd = 0.0f;
    sparkle.colors = {kGold, kWhiteYellow};
    sparkle.sprite = "fx/star";
    sparkle.blend = ParticleBlend::Additive;
    sparkle.spin = 180.0f;
    sparkle.radius = 0.3f;
    sparkle.duration = 0.8f;
    add(sparkle);

    ParticlePreset ring;
    ring.name = "ring";
    ring.burst = 1;
    ring.lifeMin = ring.lifeMax = 0.45f;
    ring.speedMin = ring.speedMax = 0.0f;
    ring.gravity = {};
    ring.radius = 0.0f;
    ring.sizeStart = 0.4f, ring.sizeEnd = 2.6f;
    ring.colors = {Color::FromRgb(0xfff2b0)};
    ring.sprite = "fx/ring";
    ring.blend = ParticleBlend::Additive;
    ring.flat = true;
    ring.duration = 0.45f;
    add(ring);

    ParticlePreset glow;
    glow.name = "glow";
    glow.burst = 1;
    glow.rate = 3;
    glow.loop = true;
    glow.lifeMin = glow.lifeMax = 0.9f;
    glow.speedMin = glow.speedMax = 0.0f;
    glow.gravity = {};
    glow.radius = 0.0f;
    glow.sizeStart = 1.2f, glow.sizeEnd = 1.8f;
    glow.colors = {Color::FromRgb(0xffe066)};
    glow.sprite = "fx/glow";
    glow.blend = ParticleBlend::Additive;
    glow.flat = true;
    glow.duration = 1.0f;
    add(glow);

    ParticlePreset confetti;
    confetti.name = "confetti";
    confetti.burst = 60;
    confetti.shape = ParticleShape::Cone;
    confetti.spread = 40;
    confetti.lifeMin = 1.2f, confetti.lifeMax = 2.0f;
    confetti.speedMin = 5.0f, confetti.speedMax = 9.0f;
    confetti.gravity = {0, -4, 0};
    confetti.drag = 1.2f;
    confetti.sizeStart = confetti.sizeEnd = 0.14f;
    confetti.colors = {Color::FromRgb(0xff4d6d), Color::FromRgb(0x4dd2ff), Color::FromRgb(0xffd23a),
                       Color::FromRgb(0x6ee36a), Color::FromRgb(0xb57bff)};
    confetti.fadeTo = 0.8f;
    confetti.sprite = "fx/square";
    confetti.spin = 540.0f;
    confetti.duration = 2.0f;
    confetti.maxParticles = 300;
    add(confetti);

    ParticlePreset firework;
    firework.name = "firework";
    firework.burst = 70;
    firework.lifeMin = 0.7f, firework.lifeMax = 1.2f;
    firework.speedMin = 4.0f, firework.speedMax = 6.5f;
    firework.gravity = {0, -3, 0};
    firework.drag = 1.5f;
    firework.sizeStart = 0.22f, firework.sizeEnd = 0.05f;
    firework.colors = {Color::FromRgb(0xff5a8a), Color::FromRgb(0x5ad1ff), Color::FromRgb(0xffe15a),
                       Color::FromRgb(0x8aff7a)};
    firework.sprite = "fx/spark";
    firework.blend = ParticleBlend::Additive;
    firework.duration = 1.2f;
    firework.maxParticles = 300;
    add(firework);

    ParticlePreset dust;
    dust.name = "dust";
    dust.burst = 10;
    dust.shape = ParticleShape::Ring;
    dust.lifeMin = 0.4f, dust.lifeMax = 0.8f;
    dust.speedMin = 1.0f, dust.speedMax = 2.2f;
    dust.gravity = {0, 0.4f, 0};
    dust.drag = 3.0f;
    dust.sizeStart = 0.3f, dust.sizeEnd = 0.6f;
    dust.colors = {Color::FromRgb(0xb9b0a2), Color::FromRgb(0x9b9285)};
    dust.spin = 60.0f;
    dust.duration = 0.8f;
    add(dust);

    ParticlePreset stars;
    stars.name = "stars";
    stars.burst = 8;
    stars.shape = ParticleShape::Cone;
    stars.spread = 50;
    stars.lifeMin = 0.5f, stars.lifeMax = 0.9f;
    stars.speedMin = 2.0f, stars.speedMax = 3.5f;
    stars.gravity = {0, -5, 0};
    stars.sizeStart = 0.3f, stars.sizeEnd = 0.15f;
    stars.colors = {kYellow, kWhiteYellow};
    stars.sprite = "fx/star";
    stars.spin = 270.0f;
    stars.duration = 0.9f;
    add(stars);

    ParticlePreset trail;
    trail.name = "trail";
    trail.burst = 0;
    trail.rate = 40;
    trail.loop = true;
    trail.lifeMin = 0.2f, trail.lifeMax = 0.35f;
    trail.speedMin = 0.0f, trail.speedMax = 0.3f;
    trail.gravity = {};
    trail.sizeStart = 0.12f, trail.sizeEnd = 0.0f;
    trail.colors = {Color::FromRgb(0xfff0c0)};
    trail.blend = ParticleBlend::Additive;
    trail.radius = 0.02f;
    trail.duration = 1.0f;
    add(trail);
    return all;
}

const std::map<std::string, ParticlePreset>& All() {
    static const std::map<std::string, ParticlePreset> all = Build();
    return all;
}

}  // namespace

const ParticlePreset* ParticlePresets::Find(const std::string& name) {
    const auto it = All().find(name);
    return it == All().end() ? nullptr : &it->second;
}

std::vector<std::string> ParticlePresets::Names() {
    std::vector<std::string> out;
    for (const auto& [name, preset] : All())
        out.push_back(name);
    return out;
}

}  // namespace platform
