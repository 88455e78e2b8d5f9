/*
 * Keeps the shared EnabledList in step with enabling, disabling and destruction.
 */
#include "platform/render/SpriteRenderer.h"

namespace platform {

// mEnabledIndex is left at -1, so a copy never claims the original's place in the list. New look
// fields must be added here by hand.
SpriteRenderer::SpriteRenderer(const SpriteRenderer& other)
    : ComponentT(other),
      mSprite(other.mSprite),
      mColor(other.mColor),
      mSize(other.mSize),
      mFacing(other.mFacing),
      mLift(other.mLift),
      mSortingOrder(other.mSortingOrder),
      mVisible(other.mVisible) {}

SpriteRenderer::~SpriteRenderer() {
    EnabledList<SpriteRenderer>::Remove(this, mEnabledIndex);
}

void SpriteRenderer::OnEnable() {
    EnabledList<SpriteRenderer>::Add(this, mEnabledIndex);
}

void SpriteRenderer::OnDisable() {
    EnabledList<SpriteRenderer>::Remove(this, mEnabledIndex);
}

}  // namespace platform
