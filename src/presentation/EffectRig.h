#pragma once

namespace Vantor {

class EffectManager;

/// The effects as the scene prepares them: every emitter the effect manager plays (grouped so that moving
/// a group's first emitter carries the others), the hidden templates of the chair, bomb, magic ball and
/// ground mark with their looks, the perfect-launch burst and the floating gold text.
class EffectRig {
public:
    /// Builds the object "EffectManager" with its parts in the scene being built, wires the manager and
    /// warms its pools.
    static EffectManager& Build();
};

}  // namespace Vantor
