#pragma once

#include "battle/RobotBase.h"
#include "battle/UnitLook.h"
#include "platform/kernel/Component.h"
#include "platform/kernel/Ref.h"
#include "platform/kernel/Vector3.h"

namespace platform {
class PrimitiveRenderer;
}

namespace Vantor {

/// The flat mark a dead unit leaves on the ground, pooled by the effect manager. Its renderer is the
/// PrimitiveRenderer on its object or below it, found at Awake.
class DeadDot : public LinkFreeComponentT<DeadDot, platform::Component> {
public:
    /// Lift over the given position, so the mark never fights the ground.
    static constexpr platform::Vector3 kOffset{0.0f, 0.01f, 0.0f};

    bool mIsInUse = false;
    platform::Ref<platform::PrimitiveRenderer> mRenderer;
    /// The material the renderer took last.
    UnitMaterial mMaterial;

    /// Shows the mark in `mat` at `position` raised by `kOffset`, in use.
    void CreateDot(const platform::Vector3& position, const UnitMaterial& mat);

    virtual void DropLinks();
    void Awake() override;
};

}  // namespace Vantor
