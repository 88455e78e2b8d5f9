#pragma once

#include "platform/kernel/Vector3.h"

#include <string>
#include <vector>

namespace Vantor {

/// One slot of the board as the layout file places it.
struct GridSlotLayout {
    int mGridID = 0;
    platform::Vector3 mPosition;
};

/// The merge grid's scene data: the slots in grid order (the order of every search and of the save), the
/// size of their floor tiles and the three marker sprites. Read from data/layouts/Grid.json:
///
///   { "markers": { "locked": "...", "unlocked": "...", "selected": "..." },
///     "tile": [x, y, z],
///     "slots": [ { "id": 101, "position": [x, y, z] }, ... ] }
class GridLayout {
public:
    std::vector<GridSlotLayout> mSlots;
    /// Full edge lengths of a slot's tile and pointer collider, metres.
    platform::Vector3 mTileSize{1.5f, 0.1f, 1.5f};
    std::string mLockedSprite;
    std::string mUnlockedSprite;
    std::string mSelectedSprite;

    /// data/layouts/Grid.json under the data root.
    static std::string DefaultFile();
    /// Reads and parses `file`; false with `error` ("<file>: <entry>: <what>") when it is missing or wrong.
    static bool Load(const std::string& file, GridLayout& out, std::string& error);
    /// Parses layout JSON read from `source`; false with `error` set when it is not valid (unknown members,
    /// a slot id that is not positive or repeats, a tile size that is not positive, no slot at all).
    static bool Parse(const std::string& text, const std::string& source, GridLayout& out,
                      std::string& error);
};

}  // namespace Vantor
