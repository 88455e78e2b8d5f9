#pragma once

namespace platform {

/// Shapes of a tween's progress over its normalized time.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InExpo,
    OutExpo,
    InOutExpo,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

/// The easing curves.
class Easing {
public:
    /// Progress for normalized time `t` (clamped to [0, 1]); exactly 0 at 0 and 1 at 1 for every ease.
    /// Back and elastic curves overshoot in between.
    static float Evaluate(Ease ease, float t);
};

}  // namespace platform
