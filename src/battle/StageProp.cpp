/*
 * Gives a stage part its visible body by handing its shape, size and colour to a renderer on the
 * same object. The name table serves both the lookup by shape and the parsing.
 */
#include "battle/StageProp.h"

#include "platform/kernel/GameObject.h"
#include "platform/render/PrimitiveRenderer.h"

#include <array>

namespace Vantor {

namespace {

// In the enum's order, since the shape's value is the index.
constexpr std::array<const char*, 4> kShapeNames = {"Box", "Cylinder", "Sphere", "Cone"};

platform::PrimitiveShape Solid(StagePropShape shape) {
    switch (shape) {
        case StagePropShape::Box:
            return platform::PrimitiveShape::Box;
        case StagePropShape::Cylinder:
            return platform::PrimitiveShape::Cylinder;
        case StagePropShape::Sphere:
            return platform::PrimitiveShape::Sphere;
        case StagePropShape::Cone:
            return platform::PrimitiveShape::Cone;
    }
    // Reached only by a value outside the enum, which is drawn as a box.
    return platform::PrimitiveShape::Box;
}

}  // namespace

const char* StageProp::ShapeName(StagePropShape shape) {
    return kShapeNames[static_cast<size_t>(shape)];
}

std::optional<StagePropShape> StageProp::ParseShape(const std::string& name) {
    for (size_t i = 0; i < kShapeNames.size(); ++i)
        if (name == kShapeNames[i]) return static_cast<StagePropShape>(i);
    return std::nullopt;
}

void StageProp::Awake() {
    platform::GameObject& go = gameObject();
    platform::PrimitiveRenderer* solid = go.GetComponent<platform::PrimitiveRenderer>();
    // A renderer already on the object is reused, and its settings are overwritten below.
    if (!solid) solid = &go.AddComponent<platform::PrimitiveRenderer>();
    solid->SetShape(Solid(mShape));
    solid->SetSize(mSize);
    solid->SetColor(mColor);
}

}  // namespace Vantor
