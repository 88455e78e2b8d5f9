#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace platform {

class Component;
class FrameSystem;
class GameObject;

/// The frame loop. One frame: time, dispatcher, systems' PreUpdate, Start/Update, routines, systems'
/// PostUpdate, fixed steps (FixedUpdate then systems' FixedStep, 0.02 s from an accumulator), LateUpdate,
/// Render, end-of-frame routines, systems' EndOfFrame, deferred destruction.
class Engine {
public:
    /// Runs one frame of `unscaled_dt` real seconds (headless callers pass a fixed step).
    static void Tick(float unscaled_dt);
    /// Destroys every object and scene and resets time; registered systems stay but are told.
    /// Scene builders stay registered.
    static void Reset();

    static void AddSystem(FrameSystem* system);
    static void RemoveSystem(FrameSystem* system);

    /// Live objects in creation order (templates included); valid until the next frame.
    static const std::vector<GameObject*>& Objects();
    static size_t ObjectCount();

    /// Asks the main loop to stop after this frame with `exit_code`.
    static void Quit(int exit_code = 0);
    static bool QuitRequested();
    static int ExitCode();

    /// Headless fixed frame step (seconds); default 1/30.
    static float HeadlessStep();
    static void SetHeadlessStep(float step);

private:
    friend class GameObject;
    friend class Object;
    friend class Component;
    static void Register(GameObject* object);
    static void Adopt(GameObject* object);
    /// A component went live for the first time: it joins the lists of the per-frame phases it overrides.
    static void ListComponent(Component& component);
    /// A listed component is being destroyed: it leaves those lists before its memory can go.
    static void UnlistComponent(Component& component);
    /// A component of `object` was enabled before it started: the object joins the Start pass.
    static void ListStart(GameObject& object);
    /// An object or a component was destroyed: the next flush compacts the lists.
    static void NoteDestroyed();
    static void RunStarts();
    static void RunUpdate();
    static void RunFixedSteps();
    static void RunLateUpdate();
    static void FlushDestroyed();
};

}  // namespace platform
