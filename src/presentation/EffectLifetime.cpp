/*
 * Adds up frame time and destroys the whole owning object, not just this component.
 */
#include "presentation/EffectLifetime.h"

#include "platform/kernel/GameObject.h"
#include "platform/kernel/Time.h"

namespace Vantor {

void EffectLifetime::Update() {
    mAge += platform::Time::deltaTime();
    if (mAge >= mSeconds) platform::Object::Destroy(&gameObject());
}

}  // namespace Vantor
