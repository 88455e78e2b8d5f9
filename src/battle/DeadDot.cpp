#include "battle/DeadDot.h"

#include "platform/kernel/GameObject.h"
#include "platform/render/PrimitiveRenderer.h"

namespace Vantor {

void DeadDot::Awake() {
    mRenderer = gameObject().GetComponentInChildren<platform::PrimitiveRenderer>(true);
}

void DeadDot::DropLinks() {
    mRenderer.Reset();
}

void DeadDot::CreateDot(const platform::Vector3& position, const UnitMaterial& mat) {
    mMaterial = mat;
    transform().SetPosition(position + kOffset);
    mIsInUse = true;
    gameObject().SetActive(true);
    // The renderer is found when the mark first shows, so it takes the material after that.
    if (platform::PrimitiveRenderer* renderer = mRenderer.get()) renderer->SetColor(mat.mColor);
}

}  // namespace Vantor
