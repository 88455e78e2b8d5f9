/*
 * Builds a fixed table of presets in code and serves them by name. The first lookup runs Table,
 * moves its entries into a map keyed by name and keeps that map in a function-local static; later
 * lookups only read it. Related looks are copies of a finished preset made through Variant, so a
 * change to "sparks", "puff" or "explosion" reaches its variations too, except where they override
 * it.
 */
#include "platform/render/ParticlePreset.h"

#include <map>

namespace platform {
namespace {

// These colours are shared: a change to kYellow, say, shows in "sparks", "explosion" and "stars",
// and by inheritance in "hit" and "fire".
const Color kWhiteYellow = Color::FromRgb(0xfff6c8);
const Color kYellow = Color::FromRgb(0xffd23a);
const Color kOrange = Color::FromRgb(0xff8a2a);
const Color kSmoke = Color::FromRgb(0x8d877f);
const Color kViolet = Color::FromRgb(0xa764ff);
const Color kPink = Color::FromRgb(0xe08cff);
const Color kGold = Color::FromRgb(0xf5c542);

constexpr auto kCone = ParticleShape::Cone;
constexpr auto kRing = ParticleShape::Ring;
constexpr auto kAdditive = ParticleBlend::Additive;

// `base` renamed and changed by `edit`: presets that are another one's variation stay tied to it.
template <class F>
ParticlePreset Variant(const ParticlePreset& base, const char* name, F edit) {
    // The edit works on a copy, after the name is set, so the base stays as it was and fields the
    // edit leaves alone follow it.
    ParticlePreset preset = base;
    preset.name = name;
    edit(preset);
    return preset;
}

// One entry a preset; what an entry leaves out keeps the default of ParticlePreset.
std::vector<ParticlePreset> Table() {
    // Designated initialisers must follow the order of the fields in ParticlePreset. With no rate,
    // the duration emits nothing here; it only tells how long isPlaying stays true after the
    // burst.
    const ParticlePreset sparks{.name = "sparks",
                                .burst = 12,
                                .duration = 0.4f,
                                .lifeMin = 0.18f,
                                .lifeMax = 0.38f,
                                .speedMin = 2.5f,
                                .speedMax = 5.5f,
                                .gravity = {0, -6, 0},
                                .sizeStart = 0.16f,
                                .sizeEnd = 0.03f,
                                .colors = {kWhiteYellow, kYellow, Color::white()},
                                .sprite = "fx/spark",
                                .blend = kAdditive};
    // Upward gravity against drag makes the puff settle into a slow rise: the two balance at about
    // 0.8 / 1.5 = 0.53 units per second. The blend stays Alpha, as additive drawing can only
    // brighten what is behind the grey.
    const ParticlePreset puff{.name = "puff",
                              .burst = 8,
                              .duration = 0.9f,
                              .lifeMin = 0.5f,
                              .lifeMax = 0.9f,
                              .speedMin = 0.6f,
                              .speedMax = 1.6f,
                              .radius = 0.25f,
                              .gravity = {0, 0.8f, 0},
                              .drag = 1.5f,
                              .sizeStart = 0.35f,
                              .sizeEnd = 0.8f,
                              .colors = {kOrange, kSmoke, Color::FromRgb(0xb3aaa0)},
                              .spin = 90.0f};
    // High drag uses up the launch speed early: at a step of 0.02 s each frame keeps 1 - 3 * 0.02
    // = 94% of the velocity, while gravity pulls it towards 1.5 / 3 = 0.5 upwards.
    const ParticlePreset explosion{.name = "explosion",
                                   .burst = 14,
                                   .duration = 0.55f,
                                   .lifeMin = 0.25f,
                                   .lifeMax = 0.55f,
                                   .speedMin = 2.0f,
                                   .speedMax = 4.5f,
                                   .gravity = {0, 1.5f, 0},
                                   .drag = 3.0f,
                                   .sizeStart = 0.5f,
                                   .sizeEnd = 1.0f,
                                   .colors = {kOrange, kYellow, Color::FromRgb(0xff5a1f)},
                                   .blend = kAdditive,
                                   .spin = 120.0f};
    // The order here has no effect on lookups, but names must be unique, since the map keeps the
    // last entry of a name. Rate times life gives the number alive in looping entries: "trail"
    // makes 40 a second living at most 0.35 s, about 14 at once, far below maxParticles.
    // "confetti" raises that limit to 300, so five overlapping bursts of 60 fit; at the default
    // 200 a fourth would push out the oldest.
    return {
        sparks,
        Variant(sparks, "hit",
                [](ParticlePreset& p) {
                    p.burst = 6;
                    p.speedMax = 3.5f;
                    p.sizeStart = 0.24f;
                }),
        puff,
        Variant(puff, "smoke",
                [](ParticlePreset& p) {
                    p.colors = {kSmoke, Color::FromRgb(0x6f6a64)};
                    // Longer than the inherited duration of 0.9 s, so the last smoke can still
                    // drift for up to 0.4 s after isPlaying turns false.
                    p.lifeMax = 1.3f;
                }),
        explosion,
        // The explosion's flames, streaming upwards for as long as it plays.
        Variant(explosion, "fire",
                [](ParticlePreset& p) {
                    // No burst: flames come from the rate alone. At 30 a second and lives of 0.25
                    // to 0.55 s, about 12 are alive at once.
                    p.burst = 0;
                    p.rate = 30;
                    // Looping makes the inherited duration of 0.55 s irrelevant: emission runs
                    // until Stop.
                    p.loop = true;
                    p.shape = kCone;
                    p.spread = 15;
                    p.speedMin = 0.8f;
                    p.speedMax = 1.6f;
                    p.sizeStart = 0.3f;
                    // Reverses the explosion's growth from 0.5 to 1.0, so flames shrink as they
                    // age.
                    p.sizeEnd = 0.05f;
                }),
        {.name = "magic",
         .burst = 10,
         .duration = 0.7f,
         .lifeMin = 0.35f,
         .lifeMax = 0.7f,
         .speedMin = 1.0f,
         .speedMax = 3.0f,
         .gravity = {0, 1.0f, 0},
         .drag = 2.0f,
         .sizeStart = 0.28f,
         .sizeEnd = 0.05f,
         .colors = {kViolet, kPink, Color::FromRgb(0xd9c2ff)},
         .sprite = "fx/star",
         .blend = kAdditive,
         .spin = 200.0f},
        {.name = "coins",
         .burst = 6,
         .duration = 0.9f,
         .lifeMin = 0.6f,
         .lifeMax = 0.9f,
         .speedMin = 3.0f,
         .speedMax = 4.5f,
         .shape = kCone,
         .spread = 35,
         .gravity = {0, -10, 0},
         .sizeStart = 0.3f,
         .sizeEnd = 0.26f,
         .colors = {Color::white()},
         .fadeTo = 0.6f,
         .sprite = "ui/coin",
         .spin = 360.0f},
        {.name = "sparkle",
         .burst = 6,
         .duration = 0.8f,
         .lifeMin = 0.4f,
         .lifeMax = 0.8f,
         .speedMin = 0.3f,
         .speedMax = 1.2f,
         .radius = 0.3f,
         .gravity = {0, 0.5f, 0},
         .sizeStart = 0.25f,
         .sizeEnd = 0.0f,
         .colors = {kGold, kWhiteYellow},
         .sprite = "fx/star",
         .blend = kAdditive,
         .spin = 180.0f},
        {.name = "ring",
         .burst = 1,
         .duration = 0.45f,
         .lifeMin = 0.45f,
         .lifeMax = 0.45f,
         .speedMin = 0.0f,
         .speedMax = 0.0f,
         .radius = 0.0f,
         .gravity = {},
         .sizeStart = 0.4f,
         .sizeEnd = 2.6f,
         .colors = {Color::FromRgb(0xfff2b0)},
         .sprite = "fx/ring",
         .blend = kAdditive,
         .flat = true},
        {.name = "glow",
         .burst = 1,
         .rate = 3,
         .duration = 1.0f,
         .loop = true,
         .lifeMin = 0.9f,
         .lifeMax = 0.9f,
         .speedMin = 0.0f,
         .speedMax = 0.0f,
         .radius = 0.0f,
         .gravity = {},
         .sizeStart = 1.2f,
         .sizeEnd = 1.8f,
         .colors = {Color::FromRgb(0xffe066)},
         .sprite = "fx/glow",
         .blend = kAdditive,
         .flat = true},
        {.name = "confetti",
         .burst = 60,
         .duration = 2.0f,
         .lifeMin = 1.2f,
         .lifeMax = 2.0f,
         .speedMin = 5.0f,
         .speedMax = 9.0f,
         .shape = kCone,
         .spread = 40,
         .gravity = {0, -4, 0},
         .drag = 1.2f,
         .sizeStart = 0.14f,
         .sizeEnd = 0.14f,
         .colors = {Color::FromRgb(0xff4d6d), Color::FromRgb(0x4dd2ff), Color::FromRgb(0xffd23a),
                    Color::FromRgb(0x6ee36a), Color::FromRgb(0xb57bff)},
         .fadeTo = 0.8f,
         .sprite = "fx/square",
         .spin = 540.0f,
         .maxParticles = 300},
        {.name = "firework",
         .burst = 70,
         .duration = 1.2f,
         .lifeMin = 0.7f,
         .lifeMax = 1.2f,
         .speedMin = 4.0f,
         .speedMax = 6.5f,
         .gravity = {0, -3, 0},
         .drag = 1.5f,
         .sizeStart = 0.22f,
         .sizeEnd = 0.05f,
         .colors = {Color::FromRgb(0xff5a8a), Color::FromRgb(0x5ad1ff), Color::FromRgb(0xffe15a),
                    Color::FromRgb(0x8aff7a)},
         .sprite = "fx/spark",
         .blend = kAdditive,
         .maxParticles = 300},
        {.name = "dust",
         .burst = 10,
         .duration = 0.8f,
         .lifeMin = 0.4f,
         .lifeMax = 0.8f,
         .speedMin = 1.0f,
         .speedMax = 2.2f,
         .shape = kRing,
         .gravity = {0, 0.4f, 0},
         .drag = 3.0f,
         .sizeStart = 0.3f,
         .sizeEnd = 0.6f,
         .colors = {Color::FromRgb(0xb9b0a2), Color::FromRgb(0x9b9285)},
         .spin = 60.0f},
        {.name = "stars",
         .burst = 8,
         .duration = 0.9f,
         .lifeMin = 0.5f,
         .lifeMax = 0.9f,
         .speedMin = 2.0f,
         .speedMax = 3.5f,
         .shape = kCone,
         .spread = 50,
         .gravity = {0, -5, 0},
         .sizeStart = 0.3f,
         .sizeEnd = 0.15f,
         .colors = {kYellow, kWhiteYellow},
         .sprite = "fx/star",
         .spin = 270.0f},
        {.name = "trail",
         .burst = 0,
         .rate = 40,
         .duration = 1.0f,
         .loop = true,
         .lifeMin = 0.2f,
         .lifeMax = 0.35f,
         .speedMin = 0.0f,
         .speedMax = 0.3f,
         .radius = 0.02f,
         .gravity = {},
         .sizeStart = 0.12f,
         .sizeEnd = 0.0f,
         .colors = {Color::FromRgb(0xfff0c0)},
         .blend = kAdditive},
    };
}

const std::map<std::string, ParticlePreset>& All() {
    // Initialised once, on first use, and C++ makes other threads wait for it meanwhile. Find
    // returns pointers into this map and the emitter's Fallback keeps one for good, so entries
    // must not be removed or replaced later.
    static const std::map<std::string, ParticlePreset> all = [] {
        // The key is copied from the name before the entry is moved, as std::move by itself moves
        // nothing; the stored preset still has its name.
        std::map<std::string, ParticlePreset> by_name;
        for (ParticlePreset& preset : Table())
            by_name[preset.name] = std::move(preset);
        return by_name;
    }();
    return all;
}

}  // namespace

// Exact match, case included: "Sparks" finds nothing.
const ParticlePreset* ParticlePresets::Find(const std::string& name) {
    const auto it = All().find(name);
    return it == All().end() ? nullptr : &it->second;
}

// Names come out in the map's alphabetical order, "coins" first and "trail" last, not in the order
// of Table.
std::vector<std::string> ParticlePresets::Names() {
    std::vector<std::string> out;
    for (const auto& [name, preset] : All())
        out.push_back(name);
    return out;
}

}  // namespace platform
