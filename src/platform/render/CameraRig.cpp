/*
 * Keeps a camera framing a weighted group of targets and eases it between named shots. LateUpdate
 * lets the followed animator choose the shot, has Frame work out a goal from where the targets
 * stand now, then moves the transform towards it: a snap the first time, a blend after a switch,
 * damping otherwise. SetState and the animator both switch through Enter, which stores the pose
 * the blend starts from. Shots are looked up by the normalised name that Key makes.
 */
#include "platform/render/CameraRig.h"

#include "platform/anim/Animator.h"
#include "platform/kernel/GameObject.h"
#include "platform/kernel/Log.h"
#include "platform/kernel/Mathf.h"
#include "platform/kernel/Time.h"
#include "platform/kernel/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraTargetGroup.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace platform {
namespace {

// Eases with zero slope at both ends, so a blend starts and stops without a jerk: 0.25 gives
// 0.0625 * 2.5 = 0.156.
float Smooth(float t) {
    t = Mathf::Clamp01(t);
    return t * t * (3.0f - 2.0f * t);
}

}  // namespace

// The animator, the current state and mPlaced keep their defaults, so a copy needs SetState or
// Follow again and snaps to its first shot.
CameraRig::CameraRig(const CameraRig& other)
    : ComponentT(other), mShotNames(other.mShotNames), mBlendTime(other.mBlendTime) {
    for (const auto& [key, shot] : other.mShots) {
        CameraShot copy = shot;
        copy.group = nullptr;
        mShots.emplace(key, copy);
    }
}

std::string CameraRig::Key(std::string_view name) {
    std::string key;
    for (char c : name)
        if (c != ' ' && c != '_')
            key.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    // Runs after lower-casing, so "BaseLayer.Ready_To_Fight" becomes "readytofight"; 10 is the
    // length of the prefix with its dot.
    if (key.rfind("baselayer.", 0) == 0) key.erase(0, 10);
    return key;
}

void CameraRig::SetShot(const std::string& name, const CameraShot& shot) {
    const std::string key = Key(name);
    // Replacing a shot keeps its map node, so pointers from shot() stay valid and see the new
    // settings.
    mShots[key] = shot;
    mShotNames[key] = name;
}

const CameraShot* CameraRig::shot(std::string_view name) const {
    const auto it = mShots.find(Key(name));
    return it == mShots.end() ? nullptr : &it->second;
}

CameraShot* CameraRig::shot(std::string_view name) {
    const auto it = mShots.find(Key(name));
    return it == mShots.end() ? nullptr : &it->second;
}

void CameraRig::SetState(std::string_view name) {
    const std::string key = Key(name);
    if (!mShots.count(key)) {
        Log::Error("CameraRig on '{}': no shot '{}'", gameObject().name(), name);
        return;
    }
    // From here the blend runs on the clock. A followed animator whose state names another shot
    // takes over again at the next LateUpdate.
    mFollowBlend = false;
    Enter(key);
}

void CameraRig::Follow(Animator* animator) {
    mAnimator = animator;
}

void CameraRig::Enter(const std::string& key) {
    // Without this, setting the same state every frame would restart the blend each time.
    if (key == mStateKey) return;
    mStateKey = key;
    // Callers have checked the key against mShots, and SetShot fills both maps, so this finds a
    // name and adds no blank entry.
    mState = mShotNames[key];
    // Starting from the present pose lets a switch in the middle of a blend go on without a jump.
    mFromPosition = transform().position();
    mFromRotation = transform().rotation();
    mBlendStart = Time::time();
    // Before the first placement there is no pose worth blending from, so LateUpdate snaps
    // instead.
    mBlending = mPlaced;
}

float CameraRig::blendProgress() const {
    if (!mBlending) return 1.0f;
    if (mFollowBlend) {
        const Animator* a = mAnimator.get();
        // If the animator is gone the blend counts as finished, rather than hanging half way.
        return a ? a->blendProgress() : 1.0f;
    }
    if (mBlendTime <= 0.0f) return 1.0f;
    // The times are subtracted as doubles before narrowing, which keeps short steps exact in a
    // long session. With a blend time of 2, half a second gives 0.25.
    return Mathf::Clamp01(static_cast<float>((Time::time() - mBlendStart) / mBlendTime));
}

void CameraRig::Frame(const CameraShot& shot, float aspect, Vector3& position, Quaternion& rotation) {
    rotation = Quaternion::Euler(shot.pitch, shot.yaw, 0.0f);
    const Vector3 right = rotation * Vector3::right();
    const Vector3 up = rotation * Vector3::up();
    const Vector3 forward = rotation * Vector3::forward();
    const CameraTargetGroup* group = shot.group.get();
    const Vector3 aim = (group ? group->Center() : Vector3{}) + shot.aimOffset;

    // The lower bound keeps the tangents above zero, since they are divided by below.
    const float fill = Mathf::Clamp(shot.framingSize, 0.05f, 1.0f);
    const float tan_v = std::tan(shot.fieldOfView * 0.5f * Mathf::Deg2Rad) * fill;
    const float tan_h = tan_v * std::max(aspect, 0.01f);
    // Room lost above or below when the aim is pushed off centre.
    const float tan_v_room = tan_v * std::max(0.05f, 1.0f - std::fabs(shot.screenY));
    float distance = shot.minDistance;
    if (group) {
        for (const CameraTargetGroup::Target& t : group->targets()) {
            if (!t.transform || t.weight <= 0.0f) continue;
            // At distance D from the aim, the target lies D + z in front of the camera, so it fits
            // sideways when D >= x / tan_h - z; the radius is added for the near side of its
            // sphere. At 60 degrees, fill 0.85 and aspect 9/16, tan_h is 0.276: an offset of 2,
            // radius 0.5 and z = 1 need 2.5 / 0.276 - 1 + 0.5 = 8.56.
            const Vector3 d = t.transform->position() - aim;
            const float x = std::fabs(Vector3::Dot(d, right)) + t.radius;
            const float y = std::fabs(Vector3::Dot(d, up)) + t.radius;
            const float z = Vector3::Dot(d, forward);
            distance = std::max(distance, x / tan_h - z + t.radius);
            distance = std::max(distance, y / tan_v_room - z + t.radius);
        }
    }
    // maxDistance wins over the fit, so a widely spread group can overflow the frame. The inner
    // max keeps the range valid when maxDistance is below minDistance.
    distance = Mathf::Clamp(distance, shot.minDistance, std::max(shot.minDistance, shot.maxDistance));
    // Moving the camera down its up axis puts the aim higher on the screen.
    const float shift = shot.screenY * std::tan(shot.fieldOfView * 0.5f * Mathf::Deg2Rad) * distance;
    position = aim - forward * distance - up * shift;
}

void CameraRig::LateUpdate() {
    if (const Animator* a = mAnimator.get()) {
        const std::string key = Key(a->currentStateName());
        // A state without a shot of its own leaves the current shot in place.
        if (key != mStateKey && mShots.count(key)) {
            mFollowBlend = true;
            Enter(key);
        }
    }
    const auto it = mShots.find(mStateKey);
    if (it == mShots.end()) return;
    const CameraShot& shot = it->second;
    Camera* camera = GetComponent<Camera>();
    const float aspect = camera ? camera->aspect() : 9.0f / 16.0f;

    Vector3 goal;
    Quaternion goal_rotation;
    // Computed anew each frame, so a blend ends where the targets are, not where they were when it
    // began.
    Frame(shot, aspect, goal, goal_rotation);
    Transform& t = transform();
    if (!mPlaced) {
        t.SetPosition(goal);
        t.SetRotation(goal_rotation);
        if (camera) camera->SetFieldOfView(shot.fieldOfView);
        mPlaced = true;
        return;
    }
    if (mBlending) {
        const float progress = blendProgress();
        const float k = Smooth(progress);
        t.SetPosition(Vector3::LerpUnclamped(mFromPosition, goal, k));
        t.SetRotation(Quaternion::Slerp(mFromRotation, goal_rotation, k));
        if (camera) camera->SetFieldOfView(Mathf::Lerp(camera->fieldOfView(), shot.fieldOfView, k));
        // Cleared only after the move, so the last blend frame lands on the goal before damping
        // takes over.
        if (progress >= 1.0f) mBlending = false;
        return;
    }
    const float dt = Time::deltaTime();
    // The exponential makes the motion independent of frame rate: with damping 0.4, one step of
    // 0.1 s closes 22% of the gap, as do two of 0.05 s.
    const float k = shot.damping > 0.0f ? 1.0f - std::exp(-dt / shot.damping) : 1.0f;
    t.SetPosition(Vector3::LerpUnclamped(t.position(), goal, k));
    t.SetRotation(Quaternion::Slerp(t.rotation(), goal_rotation, k));
    if (camera) camera->SetFieldOfView(Mathf::Lerp(camera->fieldOfView(), shot.fieldOfView, k));
}

}  // namespace platform
