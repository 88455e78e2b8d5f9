/*
 * Maintains the transform hierarchy and derives world poses from local values on demand. Writes
 * store local values and mark the subtree stale; reads recompute up the parent chain and cache the
 * pose, the matrix and the inverse separately. World-space setters first convert their input into
 * the parent's space. Watched transforms that change are also collected in a static list until
 * TakeWatchedChanges hands it over.
 */
#include "platform/kernel/Transform.h"

#include "platform/kernel/GameObject.h"
#include "platform/kernel/Log.h"

#include <algorithm>

namespace platform {

const Transform::WorldPose& Transform::RecomputeWorld() const {
    // The matrix waits until someone asks for it: a unit's pose is written and read several times a frame,
    // its matrix seldom (by its children, the renderer, point conversions).
    if (mParent) {
        // The offset passes through the parent's full matrix: under an unrotated parent at (10, 0,
        // 0) with scale 2, a local (1, 0, 0) lands at (12, 0, 0).
        mWorld.position = mParent->WorldMatrix().MultiplyPoint(mLocalPosition);
        const WorldPose& up = mParent->mWorld;  // fresh: WorldMatrix brought it up to date
        mWorld.rotation = (up.rotation * mLocalRotation).normalized();
        mWorld.scale = Vector3::Scale(up.scale, mLocalScale);
    } else {
        mWorld.position = mLocalPosition;
        mWorld.rotation = mLocalRotation;
        mWorld.scale = mLocalScale;
    }
    mWorldStale = false;
    // MarkWorldChanged raises only mWorldStale, so this is where the matrix and inverse learn that
    // they are outdated. WorldMatrix must therefore call World() before it tests its own flag.
    mMatrixStale = true;
    mInverseStale = true;
    return mWorld;
}

const Matrix4x4& Transform::WorldMatrix() const {
    World();
    if (mMatrixStale) {
        const Matrix4x4 local = Matrix4x4::TRS(mLocalPosition, mLocalRotation, mLocalScale);
        mWorldMatrix = mParent ? mParent->WorldMatrix() * local : local;
        mMatrixStale = false;
    }
    return mWorldMatrix;
}

const Matrix4x4& Transform::WorldInverse() const {
    // Has to come before the flag test, since bringing the pose up to date may raise
    // mInverseStale.
    const Matrix4x4& m = WorldMatrix();
    if (mInverseStale) {
        mWorldInverse = m.inverse();
        mInverseStale = false;
    }
    return mWorldInverse;
}

Transform::~Transform() {
    // The entry is nulled, not erased, so the indexes kept by other listed transforms stay valid.
    // After TakeWatchedChanges `listed` is 0 and the entry is no longer cleared, so a taken list
    // must not be used once one of its transforms is destroyed.
    if (mWatch.listed != 0) sWatchedChanges[mWatch.listed - 1] = nullptr;
}

void Transform::ListWatched() {
    sWatchedChanges.push_back(this);
    mWatch.listed = static_cast<uint32_t>(sWatchedChanges.size());
}

void Transform::TakeWatchedChanges(std::vector<Transform*>& out) {
    out.clear();
    // Swapping hands the caller's cleared buffer back to the static list, so capacity is reused
    // from call to call.
    out.swap(sWatchedChanges);
    // Resetting `listed` lets the next change list the transform again.
    for (Transform* t : out)
        if (t) t->mWatch.listed = 0;
}

// Stopping at a stale transform is sound because RecomputeWorld refreshes the whole parent chain
// first: a fresh child never sits below a stale parent. The version is bumped before that test, so
// repeated writes still count.
void Transform::MarkWorldChanged() {
    BumpPoseVersion();
    if (mWorldStale) return;
    mWorldStale = true;
    for (Transform* child : mChildren)
        child->MarkWorldChanged();
}

void Transform::ForgetWorld() {
    mWorldStale = true;
    BumpPoseVersion();
}

Vector3 Transform::LocalPositionOf(const Vector3& world) const {
    return mParent ? mParent->WorldInverse().MultiplyPoint(world) : world;
}

Quaternion Transform::LocalRotationOf(const Quaternion& world) const {
    // Undoes the parent-times-local product of RecomputeWorld, so the parent's inverse must stand
    // on the left.
    return (mParent ? mParent->rotation().inverse() * world : world).normalized();
}

void Transform::SetPosition(const Vector3& world) {
    SetLocalPosition(LocalPositionOf(world));
}

void Transform::SetRotation(const Quaternion& world) {
    mLocalRotation = LocalRotationOf(world);
    MarkWorldChanged();
}

void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
    const Vector3 local = LocalPositionOf(position);
    // Compared before the assignment, while the old position is still there. Rotation does not
    // count as a layout change.
    if (mLayoutTracked && !(local == mLocalPosition)) NoteLayoutChange();
    mLocalPosition = local;
    mLocalRotation = LocalRotationOf(rotation);
    MarkWorldChanged();
}

void Transform::LookAt(const Vector3& world_target, const Vector3& up) {
    const Vector3 dir = world_target - position();
    // A target within about 0.00001 units gives no usable direction, so the rotation is kept.
    if (dir.sqrMagnitude() < 1e-10f) return;
    SetRotation(Quaternion::LookRotation(dir, up));
}

void Transform::SetParent(Transform* parent, bool world_position_stays) {
    if (parent == mParent) return;
    GameObject& self = gameObject();
    // A cycle would make the upward walks in root(), Path() and IsChildOf() endless.
    if (parent && (parent == this || parent->IsChildOf(*this))) {
        Log::Error("SetParent: '{}' cannot become a child of its own descendant '{}'", self.name(),
                   parent->gameObject().name());
        return;
    }
    if (parent && !parent->gameObject().IsAlive()) {
        Log::Error("SetParent: the new parent of '{}' is destroyed", self.name());
        return;
    }
    // Activity and world pose are read before relinking, because afterwards they would follow the
    // new parent.
    const bool was_active = self.activeInHierarchy();
    const Vector3 world_pos = position();
    const Quaternion world_rot = rotation();
    const Vector3 world_scale = lossyScale();
    if (mParent) {
        auto& siblings = mParent->mChildren;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    mParent = parent;
    if (mLayoutTracked) NoteLayoutChange();
    // With no new parent the object stays in its current scene.
    if (parent) {
        parent->mChildren.push_back(this);
        self.SetSceneRecursive(parent->gameObject().scene());
    }
    MarkWorldChanged();
    self.RefreshChainActive();
    if (world_position_stays) {
        SetPosition(world_pos);
        SetRotation(world_rot);
        if (parent) {
            // Dividing by the parent's scale keeps the world scale: 6 under a parent of 2 becomes
            // a local 3. An axis where the parent's scale is 0 gets 0 instead of a division by
            // zero.
            const Vector3 ps = parent->lossyScale();
            SetLocalScale({ps.x != 0 ? world_scale.x / ps.x : 0, ps.y != 0 ? world_scale.y / ps.y : 0,
                           ps.z != 0 ? world_scale.z / ps.z : 0});
        } else {
            SetLocalScale(world_scale);
        }
    }
    // Compared last, so the tree is switched only if its state really flipped, and with parent and
    // pose already final.
    const bool now_active = self.activeInHierarchy();
    if (!was_active && now_active)
        self.ActivateTree();
    else if (was_active && !now_active)
        self.DeactivateTree();
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->mParent)
        t = t->mParent;
    return t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        Log::Error("GetChild({}) on '{}' with {} children", index, gameObject().name(), childCount());
        return nullptr;
    }
    return mChildren[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    if (!mParent) return 0;
    const auto& s = mParent->mChildren;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!mParent) return;
    auto& s = mParent->mChildren;
    // Removed first, so `index` counts among the remaining siblings: moving A to 1 in [A, B, C]
    // gives [B, A, C].
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    // Far beyond any real child count, so the clamp turns it into the last position.
    SetSiblingIndex(1 << 30);
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->mParent)
        if (t == &ancestor) return true;
    return false;
}

// Each segment is matched against direct children only, taking the first live one of that name
// without backtracking. Empty segments are skipped, so "/A//B/" equals "A/B", and an empty path
// returns this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    size_t start = 0;
    while (start < path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string_view::npos) slash = path.size();
        const std::string_view segment = path.substr(start, slash - start);
        start = slash + 1;
        if (segment.empty()) continue;
        const Transform* next = nullptr;
        for (const Transform* child : current->mChildren)
            if (child->gameObject().IsAlive() && child->gameObject().name() == segment) {
                next = child;
                break;
            }
        if (!next) return nullptr;
        current = next;
    }
    return const_cast<Transform*>(current);
}

// Starts with the root's own name, which Find called on that root would not expect.
std::string Transform::Path() const {
    std::string path = gameObject().name();
    for (const Transform* t = mParent; t; t = t->mParent)
        path = t->gameObject().name() + "/" + path;
    return path;
}

}  // namespace platform
