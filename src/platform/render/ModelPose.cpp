/*
 * Turns an animator state name and its normalized time into a full-figure pose by formula, without
 * stored animation data. FromState reads the name into a PoseInput; Evaluate hands that to one
 * function per motion kind, which writes just the joints it moves into a fresh Pose. Looping
 * motions wrap time into a single pass, while death, ready and hit clamp it and so hold their
 * final pose. MotionJoint and Parent then tell a caller which joint moves a part and how joints
 * nest. Nothing is kept between calls, so equal input gives an equal pose.
 */
#include "platform/render/ModelPose.h"

#include "platform/kernel/Mathf.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string>

namespace platform {
namespace {

// Indexed by the PoseRole value, so the order must match the enum. A role added there needs its
// name at the same place here, otherwise ParsePoseRole would read a null entry.
constexpr std::array<const char*, kPoseRoleCount> kRoleNames = {"root",  "body",  "head", "armL", "armR",
                                                                "handL", "handR", "legL", "legR", "legBL",
                                                                "legBR", "tail",  "back", "fixed"};

// Same order as AttackStyle, because the lookups below cast between index and enum value.
constexpr std::array<const char*, 7> kAttackNames = {"swing", "throw", "slam", "leap", "cast", "lob", "bite"};

// Comparing lengths first lets the loop index both views. The casts to unsigned char are needed
// because tolower is undefined for negative char values.
bool SameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// A limb turned by `degrees` swings forward (towards +z) for positive values.
Quaternion Pitch(float degrees) {
    return Quaternion::AngleAxis(-degrees, Vector3::right());
}
// Positive values lift a limb towards +x.
Quaternion Roll(float degrees) {
    return Quaternion::AngleAxis(degrees, Vector3::forward());
}
Quaternion Yaw(float degrees) {
    return Quaternion::AngleAxis(degrees, Vector3::up());
}

float Smooth(float t) {
    t = Mathf::Clamp01(t);
    return t * t * (3.0f - 2.0f * t);
}

// One full sine per unit of phase: 0.25 gives 1 and 0.75 gives -1. Whole multiples of a wrapped
// phase therefore loop without a jump.
float Wave(float phase) {
    return std::sin(phase * 2.0f * Mathf::PI);
}

// Five keys of an attack pass: rest, wind-up, blow, follow-through, rest; eased between keys.
struct AttackTrack {
    float rest = 0, windup = 0, blow = 0, follow = 0;
};

// Phases of the five keys, in rising order from 0 to 1.
struct AttackClock {
    float keys[5];
};

// Places the keys around the blow: an impact of 0.5 gives 0, 0.35, 0.5, 0.7 and 1. The clamp keeps
// each span above zero, which the divisions in the leap rely on.
AttackClock Clock(float impact) {
    const float i = Mathf::Clamp(impact, 0.1f, 0.95f);
    return {{0.0f, i * 0.7f, i, std::min(1.0f, i + (1.0f - i) * 0.4f), 1.0f}};
}

// Finds the span holding `phase` and interpolates between its two key values. For the track {0,
// -70, 105, 80} with impact 0.5, phase 0.425 lies halfway from wind-up to blow: u = 0.5, e = 0.25,
// and the result is -70 + 0.25 * 175 = -26.25.
float Sample(const AttackTrack& track, const AttackClock& clock, float phase) {
    const float values[5] = {track.rest, track.windup, track.blow, track.follow, track.rest};
    for (int k = 0; k < 4; ++k) {
        if (phase <= clock.keys[k + 1]) {
            const float span = clock.keys[k + 1] - clock.keys[k];
            const float u = span > 0 ? (phase - clock.keys[k]) / span : 1.0f;
            // The blow itself is fast and sharp; the rest eases.
            const float e = k == 1 ? u * u : Smooth(u);
            return Mathf::LerpUnclamped(values[k], values[k + 1], e);
        }
    }
    return track.rest;
}

float Phase(float time) {
    return time - std::floor(time);
}

// Each track lists its values at rest, wind-up, blow and follow-through. All of them begin and end
// at a rest value of 0, so repeated passes join up. Joints that a style doesn't write keep the
// defaults of the fresh Pose.
void Attack(const PoseInput& in, AttackStyle style, Pose& p) {
    const AttackClock c = Clock(in.impact);
    const float t = Phase(in.time);
    const PoseRole arm = in.leftSide ? PoseRole::ArmL : PoseRole::ArmR;
    const PoseRole other = in.leftSide ? PoseRole::ArmR : PoseRole::ArmL;
    // Mirrors the body's twist, the legs and the sideways roll for left-handed attacks.
    const float side = in.leftSide ? -1.0f : 1.0f;
    switch (style) {
        case AttackStyle::Swing: {
            p[arm].rotation = Pitch(Sample({0, -70, 105, 80}, c, t));
            p[other].rotation = Pitch(Sample({0, 20, -25, -15}, c, t));
            p[PoseRole::Body].rotation =
                Yaw(side * Sample({0, -18, 14, 8}, c, t)) * Pitch(Sample({0, -6, 12, 6}, c, t));
            p[PoseRole::LegL].rotation = Pitch(Sample({0, -8, 16, 8}, c, t) * side);
            p[PoseRole::LegR].rotation = Pitch(-Sample({0, -8, 16, 8}, c, t) * side);
            break;
        }
        case AttackStyle::Throw: {
            p[PoseRole::Body].rotation = Pitch(Sample({0, -24, 28, 14}, c, t));
            const float arms = Sample({0, -20, 35, 15}, c, t);
            p[PoseRole::ArmL].rotation = Pitch(arms);
            p[PoseRole::ArmR].rotation = Pitch(arms);
            p[PoseRole::LegL].rotation = Pitch(Sample({0, 10, -12, -6}, c, t));
            p[PoseRole::LegR].rotation = Pitch(Sample({0, -10, 14, 6}, c, t));
            break;
        }
        case AttackStyle::Slam: {
            const float arms = Sample({0, 165, 45, 50}, c, t);
            p[PoseRole::ArmL].rotation = Pitch(arms);
            p[PoseRole::ArmR].rotation = Pitch(arms);
            p[PoseRole::Body].rotation = Pitch(Sample({0, -14, 26, 16}, c, t));
            // The figure rises 0.06 during the wind-up and drops 0.14 at the blow, while the knees
            // stay still until the wind-up ends.
            p[PoseRole::Root].offset = {0, Sample({0, 0.06f, -0.14f, -0.08f}, c, t), 0};
            const float knees = Sample({0, 0, 18, 10}, c, t);
            p[PoseRole::LegL].rotation = Pitch(knees);
            p[PoseRole::LegR].rotation = Pitch(-knees);
            break;
        }
        case AttackStyle::Leap: {
            // Crouch, fly forward in an arc, land on the blow, walk back to the start.
            const float take_off = c.keys[1], land = c.keys[2];
            // The leap is piecewise instead of a track, because the flight needs constant forward
            // speed and a parabola for height.
            float forward = 0.0f, height = 0.0f;
            if (t < take_off) {
                height = -0.05f * Smooth(t / take_off);
            } else if (t < land) {
                const float s = (t - take_off) / (land - take_off);
                forward = 0.9f * s;
                // 4 * s * (1 - s) peaks at 1 when s = 0.5, so 0.55 is the top of the arc, reached
                // at 0.45 forward. Height is back to 0 on landing.
                height = 4.0f * 0.55f * s * (1.0f - s);
            } else {
                // The clamp in Clock holds `land` at 0.95 or less, so the divisor can't reach
                // zero. The offset shrinks from 0.9 to 0, ready for the next pass.
                forward = 0.9f * (1.0f - Smooth((t - land) / (1.0f - land)));
            }
            p[PoseRole::Root].offset = {0, height, forward};
            const bool flying = t >= take_off && t < land;
            const float nose =
                flying ? Mathf::LerpUnclamped(-20.0f, 25.0f, (t - take_off) / (land - take_off)) : 0.0f;
            p[PoseRole::Body].rotation = Pitch(nose * 0.5f);
            p[PoseRole::Head].rotation = Pitch(flying ? 15.0f : 0.0f);
            // The limbs fold by 15 degrees in the crouch, spread to 45 in flight and are at 0
            // after landing. Back legs take the opposite sign and arms twice the angle.
            const float reach = flying ? 45.0f : Sample({0, -15, 0, 0}, c, t);
            p[PoseRole::LegL].rotation = Pitch(reach);
            p[PoseRole::LegR].rotation = Pitch(reach);
            p[PoseRole::LegBL].rotation = Pitch(-reach);
            p[PoseRole::LegBR].rotation = Pitch(-reach);
            p[PoseRole::ArmL].rotation = Pitch(reach * 2.0f);
            p[PoseRole::ArmR].rotation = Pitch(reach * 2.0f);
            break;
        }
        case AttackStyle::Cast: {
            p[arm].rotation =
                Pitch(Sample({0, 60, 100, 95}, c, t)) * Roll(side * Sample({0, 10, 0, 0}, c, t));
            p[other].rotation = Pitch(Sample({0, -15, 20, 10}, c, t));
            p[PoseRole::Body].rotation = Pitch(Sample({0, -8, 10, 6}, c, t));
            p[PoseRole::Head].rotation = Pitch(Sample({0, -10, 5, 0}, c, t));
            break;
        }
        case AttackStyle::Lob: {
            p[arm].rotation = Pitch(Sample({0, -80, 140, 110}, c, t));
            p[PoseRole::Body].rotation = Pitch(Sample({0, 10, -10, -4}, c, t));
            p[PoseRole::Root].offset = {0, Sample({0, -0.04f, 0.04f, 0.0f}, c, t), 0};
            break;
        }
        case AttackStyle::Bite: {
            p[PoseRole::Head].rotation = Pitch(Sample({0, -20, 25, 10}, c, t));
            // The head hangs from the root through the body, so this shift adds to the root's
            // below: about 0.18 + 0.2 = 0.38 forward at the blow.
            p[PoseRole::Head].offset = {0, 0, Sample({0, -0.05f, 0.18f, 0.08f}, c, t)};
            p[PoseRole::Body].rotation = Pitch(Sample({0, -8, 14, 6}, c, t));
            p[PoseRole::Root].offset = {0, 0, Sample({0, -0.05f, 0.2f, 0.1f}, c, t)};
            break;
        }
    }
}

// Diagonal legs move together (LegL with LegBR, LegR with LegBL), and each arm swings against the
// leg on its own side. `stride` scales only the limbs, `bob` only the rise.
void Walk(float time, const MotionStyle& style, Pose& p) {
    const float phase = Phase(time);
    const float swing = 32.0f * style.stride * Wave(phase);
    p[PoseRole::LegL].rotation = Pitch(swing);
    p[PoseRole::LegR].rotation = Pitch(-swing);
    p[PoseRole::LegBL].rotation = Pitch(-swing);
    p[PoseRole::LegBR].rotation = Pitch(swing);
    p[PoseRole::ArmL].rotation = Pitch(-swing * 0.8f);
    p[PoseRole::ArmR].rotation = Pitch(swing * 0.8f);
    p[PoseRole::Body].rotation = Pitch(5.0f) * Yaw(4.0f * Wave(phase));
    // The absolute value gives two rises per pass, one for each step, at phases 0.25 and 0.75.
    p[PoseRole::Root].offset = {0, 0.045f * style.bob * std::fabs(Wave(phase)), 0};
    p[PoseRole::Tail].rotation = Yaw(25.0f * Wave(phase * 2.0f));
}

// The bob moves the body rather than the root, so the legs stay planted while the head, arms and
// back ride along.
void Idle(float time, const MotionStyle& style, Pose& p) {
    const float phase = Phase(time);
    p[PoseRole::Body].offset = {0, 0.018f * style.bob * Wave(phase), 0};
    p[PoseRole::ArmL].rotation = Roll(-4.0f - 3.0f * Wave(phase));
    p[PoseRole::ArmR].rotation = Roll(4.0f + 3.0f * Wave(phase));
    // Runs a quarter pass ahead of the body, so the nod and the bob don't peak together.
    p[PoseRole::Head].rotation = Pitch(2.5f * Wave(phase + 0.25f));
    p[PoseRole::Tail].rotation = Yaw(12.0f * Wave(phase));
}

// The arms wave twice and the tail three times per pass; these whole multiples keep the loop
// seamless.
void Cheer(float time, Pose& p) {
    const float phase = Phase(time);
    const float wave = 14.0f * Wave(phase * 2.0f);
    p[PoseRole::ArmL].rotation = Roll(-150.0f - wave);
    p[PoseRole::ArmR].rotation = Roll(150.0f + wave);
    p[PoseRole::Root].offset = {0, 0.12f * std::fabs(Wave(phase)), 0};
    p[PoseRole::Head].rotation = Pitch(-10.0f);
    p[PoseRole::Tail].rotation = Yaw(35.0f * Wave(phase * 3.0f));
}

void Death(const PoseInput& in, const MotionStyle& style, Pose& p) {
    // Falls like a plank (gravity: slow start, fast end) and stays down.
    const float u = Mathf::Clamp01(in.time);
    const float fall = u * u;
    switch (in.variant % 3) {
        case 0:
            p[PoseRole::Root].rotation = Pitch(90.0f * fall);  // the top tips backwards
            break;
        case 1:
            p[PoseRole::Root].rotation = Pitch(-90.0f * fall);
            break;
        default:
            p[PoseRole::Root].rotation = Roll(-90.0f * fall);
            break;
    }
    // Lying on the ground, not in it.
    p[PoseRole::Root].offset = {0, style.lying * fall, 0};
    p[PoseRole::ArmL].rotation = Roll(-60.0f * Smooth(u));
    p[PoseRole::ArmR].rotation = Roll(60.0f * Smooth(u));
    p[PoseRole::LegL].rotation = Pitch(10.0f * Smooth(u));
    p[PoseRole::LegR].rotation = Pitch(-10.0f * Smooth(u));
}

void Held(float time, Pose& p) {
    const float phase = Phase(time);
    p[PoseRole::LegL].rotation = Pitch(15.0f * Wave(phase));
    p[PoseRole::LegR].rotation = Pitch(-15.0f * Wave(phase));
    p[PoseRole::LegBL].rotation = Pitch(-15.0f * Wave(phase));
    p[PoseRole::LegBR].rotation = Pitch(15.0f * Wave(phase));
    p[PoseRole::ArmL].rotation = Roll(-40.0f - 10.0f * Wave(phase));
    p[PoseRole::ArmR].rotation = Roll(40.0f + 10.0f * Wave(phase));
    p[PoseRole::Tail].rotation = Yaw(30.0f * Wave(phase * 2.0f));
}

void Ready(float time, Pose& p) {
    const float crouch = Smooth(std::min(time, 1.0f) * 2.0f);
    p[PoseRole::Root].offset = {0, -0.04f * crouch, 0};
    p[PoseRole::Body].rotation = Pitch(10.0f * crouch);
    p[PoseRole::ArmL].rotation = Pitch(25.0f * crouch);
    p[PoseRole::ArmR].rotation = Pitch(25.0f * crouch);
}

// Starts at full recoil and eases out: k is 1 at time 0, 0.5 at time 0.5, and 0 from time 1 on.
void Hit(float time, Pose& p) {
    const float k = 1.0f - Smooth(std::min(time, 1.0f));
    p[PoseRole::Body].rotation = Pitch(-14.0f * k);
    p[PoseRole::Head].rotation = Pitch(-10.0f * k);
}

}  // namespace

// A value outside the table, such as Count, yields "fixed" instead of reading past the end.
const char* PoseRoleName(PoseRole role) {
    const auto i = static_cast<size_t>(role);
    return i < kRoleNames.size() ? kRoleNames[i] : "fixed";
}

// Ignores case, so "ARML" gives ArmL; an unknown or empty name gives nullopt.
std::optional<PoseRole> ParsePoseRole(std::string_view name) {
    for (size_t i = 0; i < kRoleNames.size(); ++i)
        if (SameText(name, kRoleNames[i])) return static_cast<PoseRole>(i);
    return std::nullopt;
}

const char* AttackStyleName(AttackStyle style) {
    const auto i = static_cast<size_t>(style);
    return i < kAttackNames.size() ? kAttackNames[i] : "swing";
}

std::optional<AttackStyle> ParseAttackStyle(std::string_view name) {
    for (size_t i = 0; i < kAttackNames.size(); ++i)
        if (SameText(name, kAttackNames[i])) return static_cast<AttackStyle>(i);
    return std::nullopt;
}

// Matches words anywhere in the lowercased name, and the first matching branch wins, so the order
// matters: "AttackHit" is an attack, not a hit. `impact` keeps its default of 0.5 here; a caller
// that knows the blow's time has to set it afterwards.
PoseInput ModelPose::FromState(std::string_view state_name, float normalized_time) {
    std::string s(state_name);
    for (char& ch : s)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    // Drops the layer prefix, which is 11 characters long including the dot.
    if (s.rfind("base layer.", 0) == 0) s.erase(0, 11);
    auto has = [&s](const char* word) { return s.find(word) != std::string::npos; };
    PoseInput in;
    in.time = normalized_time;
    if (has("die") || has("dead") || has("death")) {
        in.kind = MotionKind::Death;
        const char last = s.empty() ? ' ' : s.back();
        // The last digit counts from 1: "die22" gives variant 1 and "die33" gives 2. A final 0 or
        // no digit gives 0.
        in.variant = std::isdigit(static_cast<unsigned char>(last)) ? std::max(0, last - '1') : 0;
    } else if (has("attack")) {
        in.kind = MotionKind::Attack;
        in.leftSide = has("left");
        // back() is valid because the name contains "attack". A trailing 3 also selects the second
        // attack.
        in.variant = s.back() == '2' || s.back() == '3' ? 1 : 0;
    } else if (has("walk") || has("run") || has("move") || has("march")) {
        in.kind = MotionKind::Walk;
    } else if (has("cheer") || has("win") || has("victory") || has("dance") || has("celebrat")) {
        in.kind = MotionKind::Cheer;
    } else if (has("catch") || has("held") || has("drag") || has("lift")) {
        in.kind = MotionKind::Held;
    } else if (has("ready")) {
        in.kind = MotionKind::Ready;
    } else if (has("hit") || has("hurt") || has("damage")) {
        in.kind = MotionKind::Hit;
    }
    return in;
}

Pose ModelPose::Evaluate(const PoseInput& in, const MotionStyle& style) {
    Pose p;
    switch (in.kind) {
        case MotionKind::Idle:
            Idle(in.time, style, p);
            break;
        case MotionKind::Walk:
            Walk(in.time, style, p);
            break;
        case MotionKind::Attack:
            // Variants other than 1 use the first attack style.
            Attack(in, in.variant == 1 ? style.attack2 : style.attack, p);
            break;
        case MotionKind::Cheer:
            Cheer(in.time, p);
            break;
        case MotionKind::Death:
            Death(in, style, p);
            break;
        case MotionKind::Held:
            Held(in.time, p);
            break;
        case MotionKind::Ready:
            Ready(in.time, p);
            break;
        case MotionKind::Hit:
            Hit(in.time, p);
            break;
    }
    return p;
}

Pose ModelPose::Blend(const Pose& a, const Pose& b, float t) {
    // The offsets use an unclamped lerp, so this clamp is what stops them overshooting `b`.
    t = Mathf::Clamp01(t);
    Pose out;
    for (size_t i = 0; i < kPoseRoleCount; ++i) {
        out.joints[i].rotation = Quaternion::Slerp(a.joints[i].rotation, b.joints[i].rotation, t);
        out.joints[i].offset = Vector3::LerpUnclamped(a.joints[i].offset, b.joints[i].offset, t);
    }
    return out;
}

// The motions above never write HandL, HandR or Fixed, so parts with those roles must borrow a
// joint that does move.
PoseRole ModelPose::MotionJoint(PoseRole role) {
    switch (role) {
        case PoseRole::HandL:
            return PoseRole::ArmL;
        case PoseRole::HandR:
            return PoseRole::ArmR;
        case PoseRole::Fixed:
            return PoseRole::Root;
        default:
            return role;
    }
}

// Leads from a hand through arm and body to the root. Root is its own parent, so a loop climbing
// the chain must stop there.
PoseRole ModelPose::Parent(PoseRole role) {
    switch (role) {
        case PoseRole::Root:
            return PoseRole::Root;
        case PoseRole::Head:
        case PoseRole::ArmL:
        case PoseRole::ArmR:
        case PoseRole::Back:
            return PoseRole::Body;
        case PoseRole::HandL:
            return PoseRole::ArmL;
        case PoseRole::HandR:
            return PoseRole::ArmR;
        default:
            return PoseRole::Root;
    }
}

}  // namespace platform
