#pragma once

#include "platform/kernel/Component.h"
#include "platform/kernel/Fadeable.h"

namespace platform {

class GameObject;

/// Fades, locks or unblocks a whole widget subtree at once. Its alpha multiplies every graphic below it;
/// `interactable` false makes every button below it not interactable; `blocksRaycasts` false lets the
/// pointer pass through the subtree's graphics to what lies under them. Groups nest (values combine).
class CanvasGroup final : public ComponentT<CanvasGroup>, public Fadeable {
public:
    float alpha() const override { return mAlpha; }
    /// Clamped to [0, 1].
    void SetAlpha(float alpha) override;
    bool interactable() const { return mInteractable; }
    void SetInteractable(bool interactable) { mInteractable = interactable; }
    bool blocksRaycasts() const { return mBlocksRaycasts; }
    void SetBlocksRaycasts(bool blocks) { mBlocksRaycasts = blocks; }

    /// Product of the alphas of the enabled groups at and above `object`.
    static float GroupAlpha(const GameObject& object);
    /// No enabled group at or above `object` forbids interaction.
    static bool GroupsAllowInteraction(const GameObject& object);
    /// No enabled group at or above `object` lets raycasts through.
    static bool GroupsBlockRaycasts(const GameObject& object);

private:
    float mAlpha = 1.0f;
    bool mInteractable = true;
    bool mBlocksRaycasts = true;
};

}  // namespace platform
