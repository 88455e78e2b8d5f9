#pragma once

#include "platform/kernel/Component.h"
#include "platform/kernel/Matrix4x4.h"
#include "platform/kernel/Quaternion.h"
#include "platform/kernel/Vector3.h"

#include <string_view>
#include <vector>

namespace platform {

/// Position, rotation and scale of a game object relative to its parent. World values are derived
/// from the parent chain on demand; only local values are stored.
class Transform : public ComponentT<Transform> {
public:
    Vector3 localPosition() const { return mLocalPosition; }
    void SetLocalPosition(const Vector3& p) { mLocalPosition = p; }
    Quaternion localRotation() const { return mLocalRotation; }
    void SetLocalRotation(const Quaternion& q) { mLocalRotation = q.normalized(); }
    Vector3 localScale() const { return mLocalScale; }
    void SetLocalScale(const Vector3& s) { mLocalScale = s; }
    /// Local Euler angles in degrees.
    Vector3 localEulerAngles() const { return mLocalRotation.eulerAngles(); }
    void SetLocalEulerAngles(const Vector3& e) { mLocalRotation = Quaternion::Euler(e); }

    Vector3 position() const;
    void SetPosition(const Vector3& world);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& world);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }
    /// Product of the scales up the chain (rotation ignored, as the phone engine's lossyScale).
    Vector3 lossyScale() const;

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    void LookAt(const Vector3& world_target, const Vector3& up = Vector3::up());
    void Translate(const Vector3& world_delta) { SetPosition(position() + world_delta); }
    void Rotate(const Vector3& euler_deg) { SetLocalRotation(mLocalRotation * Quaternion::Euler(euler_deg)); }

    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }
    Vector3 TransformPoint(const Vector3& local) const { return localToWorldMatrix().MultiplyPoint(local); }
    Vector3 InverseTransformPoint(const Vector3& world) const {
        return worldToLocalMatrix().MultiplyPoint(world);
    }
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

private:
    friend class GameObject;
    Vector3 mLocalPosition;
    Quaternion mLocalRotation;
    Vector3 mLocalScale = Vector3::one();
    Transform* mParent = nullptr;
    std::vector<Transform*> mChildren;
};

}  // namespace platform
