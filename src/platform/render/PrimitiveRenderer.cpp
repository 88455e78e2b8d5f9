/*
 * Holds the shape, size, centre, colour and glow of one primitive on its object, checks or clamps
 * size and glow when they are set, and keeps the component in the shared enabled list while it is
 * enabled.
 */
#include "platform/render/PrimitiveRenderer.h"

#include "platform/kernel/GameObject.h"
#include "platform/kernel/Log.h"
#include "platform/kernel/Mathf.h"

namespace platform {

// mEnabledIndex is not copied: it belongs to the original's place in the list, not the copy's.
PrimitiveRenderer::PrimitiveRenderer(const PrimitiveRenderer& other)
    : ComponentT(other),
      mShape(other.mShape),
      mSize(other.mSize),
      mCenter(other.mCenter),
      mColor(other.mColor),
      mGlow(other.mGlow),
      mVisible(other.mVisible) {}

PrimitiveRenderer::~PrimitiveRenderer() {
    EnabledList<PrimitiveRenderer>::Remove(this, mEnabledIndex);
}

void PrimitiveRenderer::SetSize(const Vector3& size) {
    // One bad edge rejects the whole size, so mSize never takes a partial change.
    if (size.x <= 0 || size.y <= 0 || size.z <= 0) {
        Log::Error("PrimitiveRenderer on '{}': size ({}, {}, {}) needs positive edges; kept the old one",
                   gameObject().name(), size.x, size.y, size.z);
        return;
    }
    mSize = size;
}

void PrimitiveRenderer::SetGlow(float glow) {
    mGlow = Mathf::Clamp01(glow);
}

void PrimitiveRenderer::OnEnable() {
    EnabledList<PrimitiveRenderer>::Add(this, mEnabledIndex);
}

void PrimitiveRenderer::OnDisable() {
    EnabledList<PrimitiveRenderer>::Remove(this, mEnabledIndex);
}

}  // namespace platform
