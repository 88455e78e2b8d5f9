#pragma once

#include "platform/kernel/Color.h"
#include "platform/kernel/Vector3.h"

#include <string>
#include <vector>

namespace platform {

/// Where new particles start and which way they fly.
enum class ParticleShape {
    Sphere,  ///< any direction
    Cone,    ///< upwards within `spread` degrees of +y
    Ring,    ///< outwards in the ground plane
};

/// How particles mix with what is behind them.
enum class ParticleBlend { Alpha, Additive };

/// A named look of a particle burst: how many, how fast, how long, what colours, which sprite.
struct ParticlePreset {
    std::string name;
    /// Particles at Play.
    int burst = 10;
    /// Particles per second while playing.
    float rate = 0.0f;
    /// Seconds one pass emits (and isPlaying stays true without loop).
    float duration = 0.5f;
    bool loop = false;
    float lifeMin = 0.3f, lifeMax = 0.6f;
    float speedMin = 1.0f, speedMax = 3.0f;
    ParticleShape shape = ParticleShape::Sphere;
    /// Cone half-angle in degrees.
    float spread = 45.0f;
    /// Radius of the spawn volume (metres).
    float radius = 0.1f;
    Vector3 gravity{0, -9.0f, 0};
    /// Velocity lost per second (fraction).
    float drag = 0.0f;
    float sizeStart = 0.15f, sizeEnd = 0.05f;
    /// Each particle picks one; the emitter's colour multiplies it.
    std::vector<Color> colors{Color::white()};
    /// Alpha at the end of life relative to the start.
    float fadeTo = 0.0f;
    std::string sprite = "fx/dot";
    ParticleBlend blend = ParticleBlend::Alpha;
    /// Lies flat on the ground instead of facing the camera (rings, glows).
    bool flat = false;
    /// Largest spin in degrees per second (either way).
    float spin = 0.0f;
    /// Live particles kept at most; older ones make room.
    int maxParticles = 200;
};

/// The built-in presets: "sparks", "hit", "puff", "smoke", "explosion", "fire", "magic", "coins", "sparkle",
/// "ring", "glow", "confetti", "firework", "dust", "stars", "trail".
class ParticlePresets {
public:
    /// nullptr for an unknown name.
    static const ParticlePreset* Find(const std::string& name);
    static std::vector<std::string> Names();
};

}  // namespace platform
