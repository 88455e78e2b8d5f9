#pragma once

#include "platform/kernel/Component.h"

#include <string>

namespace Vantor {

/// A slot's floor marker: a flat tile on the ground that shows one of the grid's marker sprites (locked,
/// unlocked, selected or dimmed). The renderer draws it under the slot; tests read the sprite.
class GridMarker : public platform::ComponentT<GridMarker> {
public:
    const std::string& sprite() const { return mSprite; }
    void SetSprite(std::string sprite) { mSprite = std::move(sprite); }

private:
    std::string mSprite;
};

}  // namespace Vantor
