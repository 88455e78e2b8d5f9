/*
 * Keeps one process-wide table of 32 layer names, where the array position is the layer number and
 * an empty string marks an unnamed layer. The built-in names are filled in when the table is first
 * touched, and definitions, lookups and mask building all go through it.
 */
#include "platform/kernel/LayerMask.h"

#include "platform/kernel/Log.h"

#include <array>

namespace platform {
namespace {
std::array<std::string, LayerMask::kMaxLayers>& Names() {
    static std::array<std::string, LayerMask::kMaxLayers> names = [] {
        std::array<std::string, LayerMask::kMaxLayers> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}
}  // namespace

bool LayerMask::Define(int index, std::string name) {
    if (index < 0 || index >= kMaxLayers || name.empty()) {
        Log::Error("LayerMask::Define({}, '{}'): bad index or empty name", index, name);
        return false;
    }
    // Defining an index again under its own name passes, and a new name replaces the old one. Only
    // a name held by another index is refused, which keeps the non-empty names unique.
    const int existing = NameToLayer(name);
    if (existing >= 0 && existing != index) {
        Log::Error("LayerMask::Define: '{}' is already layer {}", name, existing);
        return false;
    }
    Names()[static_cast<size_t>(index)] = std::move(name);
    return true;
}

int LayerMask::NameToLayer(std::string_view name) {
    for (int i = 0; i < kMaxLayers; ++i)
        if (Names()[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    return layer >= 0 && layer < kMaxLayers ? Names()[static_cast<size_t>(layer)] : std::string();
}

uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    // "Default" and "Water" together give 1 | 16 = 17.
    uint32_t mask = 0;
    for (std::string_view n : names) {
        const int layer = NameToLayer(n);
        if (layer < 0)
            Log::Warning("LayerMask::GetMask: no layer named '{}'", n);
        else
            mask |= Bit(layer);
    }
    return mask;
}

}  // namespace platform
