#include "battle/RobotShadow.h"

#include "platform/kernel/Quaternion.h"
#include "platform/kernel/Transform.h"

namespace Vantor {

void RobotShadow::LateUpdate() {
    platform::Transform& self = transform();
    if (const platform::Transform* parent = self.parent()) {
        platform::Vector3 at = parent->position() + mOffset;
        at.y = kHeight;
        self.SetPosition(at);
    }
    self.SetRotation(platform::Quaternion::Euler(mAngleY));
}

}  // namespace Vantor
