/*
 * Sets up the blob sprite once, then overwrites the shadow's world position and rotation in each
 * `LateUpdate`.
 */
#include "battle/RobotShadow.h"

#include "platform/kernel/GameObject.h"
#include "platform/kernel/Quaternion.h"
#include "platform/kernel/Transform.h"
#include "platform/render/SpriteRenderer.h"

namespace Vantor {

void RobotShadow::Awake() {
    platform::GameObject& go = gameObject();
    if (go.GetComponent<platform::SpriteRenderer>()) return;
    auto& blob = go.AddComponent<platform::SpriteRenderer>();
    blob.SetSprite("fx/shadow");
    blob.SetColor({0.05f, 0.06f, 0.1f, 0.38f});
    blob.SetSize({kBlobSize, kBlobSize});
    blob.SetFacing(platform::SpriteFacing::Ground);
}

void RobotShadow::LateUpdate() {
    platform::Transform& self = transform();
    if (const platform::Transform* parent = self.parent()) {
        // The offset is added along world axes, so it does not swing round as the parent turns;
        // its y has no effect, because the height is overwritten next.
        platform::Vector3 at = parent->position() + mOffset;
        at.y = kHeight;
        self.SetPosition(at);
    }
    self.SetRotation(platform::Quaternion::Euler(mAngleY));
}

}  // namespace Vantor
