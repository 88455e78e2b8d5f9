#include "battle/StageProp.h"

#include <array>

namespace Vantor {

namespace {

constexpr std::array<const char*, 4> kShapeNames = {"Box", "Cylinder", "Sphere", "Cone"};

}  // namespace

const char* StageProp::ShapeName(StagePropShape shape) {
    return kShapeNames[static_cast<size_t>(shape)];
}

std::optional<StagePropShape> StageProp::ParseShape(const std::string& name) {
    for (size_t i = 0; i < kShapeNames.size(); ++i)
        if (name == kShapeNames[i]) return static_cast<StagePropShape>(i);
    return std::nullopt;
}

}  // namespace Vantor
