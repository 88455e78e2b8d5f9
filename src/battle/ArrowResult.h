#pragma once

namespace Vantor {

/// Rating of the launch: where the player stopped the aiming arrow. The values index the power-factor and
/// chapter-factor lists.
enum class ArrowResult { ooops = 0, good = 1, great = 2, awesome = 3, perfect = 4 };

}  // namespace Vantor
