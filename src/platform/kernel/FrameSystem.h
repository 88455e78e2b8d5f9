#pragma once

namespace platform {

/// An engine service that takes part in the frame (input, tweens, animators, physics, rendering,
/// audio). Registered with Engine::AddSystem; the kernel knows nothing else about it.
class FrameSystem {
public:
    virtual ~FrameSystem() = default;
    /// Before any Update (input is read here).
    virtual void PreUpdate() {}
    /// After Update and the routines (tweens, animators).
    virtual void PostUpdate() {}
    /// One fixed step of `step` seconds, after FixedUpdate of every component.
    virtual void FixedStep(float step) { (void)step; }
    /// After LateUpdate (rendering).
    virtual void Render() {}
    /// Last in the frame, after end-of-frame routines and before deferred destruction.
    virtual void EndOfFrame() {}
    /// The engine is being reset (tests): drop every reference to objects.
    virtual void OnEngineReset() {}
    /// Lower runs first within each phase.
    virtual int Order() const { return 0; }
};

}  // namespace platform
