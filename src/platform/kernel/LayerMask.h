#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace platform {

/// Named layers 0..31 and masks over them. The engine defines "Default" (0), "TransparentFX" (1),
/// "Ignore Raycast" (2), "Water" (4) and "UI" (5); the game defines its own with Define.
class LayerMask {
public:
    static constexpr int kMaxLayers = 32;
    /// Names `index`; false (logged) when the index is out of range or the name is taken by another index.
    static bool Define(int index, std::string name);
    /// The layer of that name, -1 when none.
    static int NameToLayer(std::string_view name);
    /// "" for an unnamed layer.
    static std::string LayerToName(int layer);
    /// A mask with every named layer set; unknown names are skipped (logged).
    static uint32_t GetMask(std::initializer_list<std::string_view> names);
    static constexpr uint32_t Bit(int layer) { return layer >= 0 && layer < 32 ? (1u << layer) : 0u; }
    static constexpr uint32_t kEverything = 0xffffffffu;
};

}  // namespace platform
