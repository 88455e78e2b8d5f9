#pragma once

#include "platform/kernel/Component.h"
#include "platform/kernel/Matrix4x4.h"
#include "platform/kernel/Quaternion.h"
#include "platform/kernel/Vector3.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace platform {

/// Position, rotation and scale of a game object relative to its parent. World values are derived
/// from the parent chain and cached until this transform or an ancestor changes.
class Transform : public ComponentT<Transform> {
public:
    Vector3 localPosition() const { return mLocalPosition; }
    void SetLocalPosition(const Vector3& p) {
        if (mLayoutTracked && !(p == mLocalPosition)) NoteLayoutChange();
        mLocalPosition = p;
        MarkWorldChanged();
    }
    Quaternion localRotation() const { return mLocalRotation; }
    void SetLocalRotation(const Quaternion& q) {
        mLocalRotation = q.normalized();
        MarkWorldChanged();
    }
    Vector3 localScale() const { return mLocalScale; }
    void SetLocalScale(const Vector3& s) {
        mLocalScale = s;
        MarkWorldChanged();
    }
    /// Local Euler angles in degrees.
    Vector3 localEulerAngles() const { return mLocalRotation.eulerAngles(); }
    void SetLocalEulerAngles(const Vector3& e) {
        mLocalRotation = Quaternion::Euler(e);
        MarkWorldChanged();
    }

    Vector3 position() const { return World().position; }
    void SetPosition(const Vector3& world);
    Quaternion rotation() const { return World().rotation; }
    void SetRotation(const Quaternion& world);
    /// SetPosition and SetRotation in one, marking the subtree stale once.
    void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }
    /// Product of the scales up the chain (rotation ignored, as the phone engine's lossyScale).
    Vector3 lossyScale() const { return World().scale; }

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    void LookAt(const Vector3& world_target, const Vector3& up = Vector3::up());
    void Translate(const Vector3& world_delta) { SetPosition(position() + world_delta); }
    void Rotate(const Vector3& euler_deg) { SetLocalRotation(mLocalRotation * Quaternion::Euler(euler_deg)); }

    Matrix4x4 localToWorldMatrix() const { return WorldMatrix(); }
    Matrix4x4 worldToLocalMatrix() const { return WorldInverse(); }
    Vector3 TransformPoint(const Vector3& local) const { return WorldMatrix().MultiplyPoint(local); }
    Vector3 InverseTransformPoint(const Vector3& world) const { return WorldInverse().MultiplyPoint(world); }
    Vector3 TransformDirection(const Vector3& local) const { return rotation() * local; }

    Transform* parent() const { return mParent; }
    /// Reparents (nullptr = root of the parent's scene... or of the object's scene). With
    /// `world_position_stays` the world pose is kept, otherwise the local values are.
    void SetParent(Transform* parent, bool world_position_stays = true);
    Transform* root();
    int childCount() const { return static_cast<int>(mChildren.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return mChildren; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    bool IsChildOf(const Transform& ancestor) const;
    /// A descendant by name or slash path ("Panel/Button"), inactive ones included; nullptr if missing.
    Transform* Find(std::string_view path) const;
    /// Slash path from the root ("MainUI/MainPanel/StartBut").
    std::string Path() const;

    /// Changes whenever the world pose (position, rotation or scale) may have changed: on every write to
    /// this transform, and on the first write to a parent since this pose was last read. A reader that
    /// keeps the value it saw when it last read the pose, or wrote it itself, knows an equal value means
    /// the same pose.
    uint32_t poseVersion() const { return mPoseVersion; }

    /// Has every change of poseVersion() list this transform for TakeWatchedChanges, under a tag of the
    /// watcher's choosing (0: not watched). One watcher at a time; copies are not watched.
    void SetPoseWatch(uint32_t tag) { mWatch.tag = tag; }
    uint32_t poseWatch() const { return mWatch.tag; }
    /// The watched transforms whose poseVersion() changed since the last call, each once, in `out`
    /// (replacing its contents). A transform destroyed since is a null entry; one no longer watched has
    /// tag 0.
    static void TakeWatchedChanges(std::vector<Transform*>& out);

    ~Transform() override;

    /// Has layoutChanges() follow this transform's local position and parent (a widget's, whose layout
    /// depends on them).
    void SetLayoutTracked(bool tracked) { mLayoutTracked = tracked; }
    /// Counts the changes of a layout-tracked transform's local position or parent, and NoteLayoutChange
    /// calls: a layout pass that saw the same count after its last run has nothing to redo.
    static uint64_t layoutChanges() { return sLayoutChanges; }
    static void NoteLayoutChange() { ++sLayoutChanges; }

private:
    /// The local position and rotation that put this transform at a world pose under its parent.
    Vector3 LocalPositionOf(const Vector3& world) const;
    Quaternion LocalRotationOf(const Quaternion& world) const;
    friend class GameObject;
    struct WorldPose {
        Vector3 position;
        Quaternion rotation;
        Vector3 scale = Vector3::one();
    };
    /// The cached world values, recomputed (with the parent's) when stale. Inline: every pose read asks.
    const WorldPose& World() const { return mWorldStale ? RecomputeWorld() : mWorld; }
    const WorldPose& RecomputeWorld() const;
    /// The world matrix and its inverse, each computed on first use after a change.
    const Matrix4x4& WorldMatrix() const;
    const Matrix4x4& WorldInverse() const;
    /// The local values or the parent changed: this subtree's world values are stale. A stale transform's
    /// descendants are all stale too, so the walk stops at one.
    void MarkWorldChanged();
    /// A copied transform keeps nothing of its source's cache.
    void ForgetWorld();
    void BumpPoseVersion() {
        ++mPoseVersion;
        if (mWatch.tag != 0 && mWatch.listed == 0) ListWatched();
    }
    void ListWatched();

    // A watcher's registration belongs to the transform it was made for: a copy starts unwatched.
    struct Watch {
        uint32_t tag = 0;
        uint32_t listed = 0;  // 1 + its index in sWatchedChanges, 0 while not listed
        Watch() = default;
        Watch(const Watch&) {}
        Watch& operator=(const Watch&) { return *this; }
    };

    // What a move reads and writes comes first, side by side; the inverse, seldom asked for, last.
    Transform* mParent = nullptr;
    mutable bool mWorldStale = true;
    mutable bool mMatrixStale = true;
    mutable bool mInverseStale = true;
    bool mLayoutTracked = false;
    uint32_t mPoseVersion = 0;
    Watch mWatch;
    Vector3 mLocalPosition;
    Quaternion mLocalRotation;
    Vector3 mLocalScale = Vector3::one();
    std::vector<Transform*> mChildren;
    mutable WorldPose mWorld;
    mutable Matrix4x4 mWorldMatrix;
    mutable Matrix4x4 mWorldInverse;
    static inline uint64_t sLayoutChanges = 0;
    static inline std::vector<Transform*> sWatchedChanges;
};

}  // namespace platform
