#pragma once

#include "platform/kernel/Quaternion.h"
#include "platform/kernel/Vector3.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

/// The moving parts of a figure. Arms, the head and things carried on the back hang from the body; hands
/// (and what they hold) from their arm; legs and the tail from the root. Fixed parts follow the root only.
enum class PoseRole : uint8_t {
    Root,
    Body,
    Head,
    ArmL,
    ArmR,
    HandL,
    HandR,
    LegL,
    LegR,
    LegBL,
    LegBR,
    Tail,
    Back,
    Fixed,
    Count
};
inline constexpr size_t kPoseRoleCount = static_cast<size_t>(PoseRole::Count);

/// "root", "body", "head", "armL", "armR", "handL", "handR", "legL", "legR", "legBL", "legBR", "tail",
/// "back", "fixed".
const char* PoseRoleName(PoseRole role);
std::optional<PoseRole> ParsePoseRole(std::string_view name);

/// What a figure is doing, read from its animator's state name.
enum class MotionKind : uint8_t { Idle, Walk, Attack, Cheer, Death, Held, Ready, Hit };

/// How an attack looks.
enum class AttackStyle : uint8_t {
    Swing,  ///< one arm winds up behind and strikes forward
    Throw,  ///< both arms over the head, released forward
    Slam,   ///< both arms up, then down onto the ground with a squat
    Leap,   ///< the whole figure jumps forward in an arc and lands on the target
    Cast,   ///< an arm raised forward, the orb pushed out
    Lob,    ///< an underarm toss
    Bite,   ///< the head lunges forward
};
const char* AttackStyleName(AttackStyle style);
std::optional<AttackStyle> ParseAttackStyle(std::string_view name);

/// A model's way of moving.
struct MotionStyle {
    AttackStyle attack = AttackStyle::Swing;
    /// Used by the second attack state of a controller ("attack2", "Attack2").
    AttackStyle attack2 = AttackStyle::Slam;
    /// Limb swing while walking, relative to a normal stride.
    float stride = 1.0f;
    /// Idle and walk bob, relative to normal.
    float bob = 1.0f;
    /// How far the body is off the ground when it lies down (half its thickness, metres at scale 1).
    float lying = 0.12f;
};

/// The animator's view of a figure this frame.
struct PoseInput {
    MotionKind kind = MotionKind::Idle;
    /// Passes of the state so far (the animator's normalized time).
    float time = 0.0f;
    /// Normalized time of the blow within an attack pass (the state's first event), in (0, 1).
    float impact = 0.5f;
    /// The attack uses the left arm (states named "...Left").
    bool leftSide = false;
    /// The second attack of a controller, or the variant of a death (0 back, 1 forward, 2 sideways).
    int variant = 0;
};

/// How one joint is turned and moved this frame (about the joint's point, in the parent's space).
struct JointPose {
    Quaternion rotation;
    Vector3 offset;
};

/// Every joint's pose for a figure.
struct Pose {
    std::array<JointPose, kPoseRoleCount> joints{};
    JointPose& operator[](PoseRole r) { return joints[static_cast<size_t>(r)]; }
    const JointPose& operator[](PoseRole r) const { return joints[static_cast<size_t>(r)]; }
};

/// Procedural poses from an animator state: idle bob, walk swing, attack with wind-up and impact at the
/// event's time, cheer, death falls, the leap. Pure functions of their input.
class ModelPose {
public:
    /// The motion a state stands for, from its name: "walk"/"run" walk, "attack..." attack (a trailing 2
    /// the second attack, "...Left" the left arm), "die11"/"die22"/"die33" and "Die" deaths, "cheer"/"win"
    /// cheer, "catch"/"held" held up, "ready", "hit"/"hurt"; anything else idles.
    static PoseInput FromState(std::string_view state_name, float normalized_time);
    static Pose Evaluate(const PoseInput& input, const MotionStyle& style);
    /// Joint by joint: offsets lerped, rotations slerped (t = 0 gives `a`).
    static Pose Blend(const Pose& a, const Pose& b, float t);
    /// The joint that a role's parts hang from for their own motion (hands use their arm's joint).
    static PoseRole MotionJoint(PoseRole role);
    /// The role whose joint carries this role's joint (the body for arms, the arm for hands, the root for
    /// legs); Root for the root itself.
    static PoseRole Parent(PoseRole role);
};

}  // namespace platform
