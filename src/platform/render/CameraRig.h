#pragma once

#include "platform/kernel/Component.h"
#include "platform/kernel/Quaternion.h"
#include "platform/kernel/Ref.h"
#include "platform/kernel/Vector3.h"

#include <map>
#include <string>
#include <string_view>

namespace platform {

class Animator;
class CameraTargetGroup;

/// One framing of a camera rig: which group to keep in view, and from where.
struct CameraShot {
    Ref<CameraTargetGroup> group;
    /// Degrees the view looks down from the horizontal.
    float pitch = 50.0f;
    /// Degrees the view turns about world up (0 looks along +z, down the field).
    float yaw = 0.0f;
    float fieldOfView = 60.0f;
    /// The part of the screen the group fills along its tighter axis (0..1].
    float framingSize = 0.85f;
    float minDistance = 8.0f;
    float maxDistance = 120.0f;
    /// Added to the group's centre (world metres).
    Vector3 aimOffset;
    /// Where the aim sits on the screen vertically: -1 bottom edge, 0 centre, 1 top edge.
    float screenY = 0.0f;
    /// Seconds to close most of the gap to a moving goal (0 snaps).
    float damping = 0.4f;
};

/// A virtual-camera rig on the camera's object: named shots, each framing a weighted target group, with
/// blends between them. The current shot is either set directly (blending over `blendTime`) or follows an
/// animator's current state (the shot named like the state, ignoring case, spaces and underscores, so
/// "ready_to_fight" matches "ReadyToFight"), blending as the animator's transition does. It moves its
/// transform in LateUpdate, after the game moved the targets; the same with or without a window.
class CameraRig : public ComponentT<CameraRig> {
public:
    CameraRig() = default;
    /// Copies the shots' settings without their groups (those point into the source's scene).
    CameraRig(const CameraRig& other);

    /// Adds or replaces the shot `name`.
    void SetShot(const std::string& name, const CameraShot& shot);
    /// nullptr when there is no shot of that name (matched as states are).
    const CameraShot* shot(std::string_view name) const;
    CameraShot* shot(std::string_view name);

    /// Switches to a shot now (blending from where the camera is); an unknown name is logged and ignored.
    void SetState(std::string_view name);
    /// The shot in use ("" before any).
    const std::string& state() const { return mState; }
    /// Follows the state machine of `animator` (nullptr stops following).
    void Follow(Animator* animator);
    float blendTime() const { return mBlendTime; }
    void SetBlendTime(float seconds) { mBlendTime = seconds < 0.0f ? 0.0f : seconds; }
    /// 0..1 through the current blend; 1 when settled.
    float blendProgress() const;

    /// Where a camera of aspect `aspect` (width / height) must stand to frame `shot` now.
    static void Frame(const CameraShot& shot, float aspect, Vector3& position, Quaternion& rotation);
    /// Lower case without spaces and underscores: the key shots and states are matched by.
    static std::string Key(std::string_view name);

    void LateUpdate() override;

private:
    void Enter(const std::string& key);

    std::map<std::string, CameraShot> mShots;
    std::map<std::string, std::string> mShotNames;
    Ref<Animator> mAnimator;
    std::string mState;
    std::string mStateKey;
    float mBlendTime = 1.0f;
    double mBlendStart = 0.0;
    bool mBlending = false;
    bool mFollowBlend = false;
    Vector3 mFromPosition;
    Quaternion mFromRotation;
    bool mPlaced = false;
};

}  // namespace platform
