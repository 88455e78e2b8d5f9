#pragma once

#include <string>

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

namespace Vantor {

/// What the result screens' slot-machine rollers share: the window their reels turn in and the motion of
/// a reel's cells (cells are centre-anchored; y is reference pixels from the pay line).
class RollerParts {
public:
    /// The "Roller" widget in `window`: its animator on `controller` and the frame behind the reels.
    static platform::GameObject& BuildWindow(platform::Transform& window, const char* controller);
    /// The light card behind a reel's cells.
    static void BuildReelBack(platform::Transform& roller, const std::string& name, float x, float y,
                              float width, float height);
    /// The two pointers at the pay line, at -`x` and +`x`, height `y`, pointing at the reels.
    static void BuildPointers(platform::Transform& roller, float x, float y);

    /// The reel slows onto its result like a slot machine: fast at first, easing out at the end (t in 0..1).
    static float EaseOut(float t);
    /// Wraps `y` into the reel's span of `count` cells of height `cell` centred on 0.
    static float WrapCell(float y, float cell, int count);
    /// A cell's alpha at `y`: cells fade towards the window's edges, where they wrap round.
    static float EdgeAlpha(float y, float cell);
};

}  // namespace Vantor
