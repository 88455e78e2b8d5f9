#pragma once

#include "platform/kernel/Color.h"
#include "platform/kernel/Component.h"
#include "platform/kernel/Vector3.h"

#include <optional>
#include <string>

namespace Vantor {

/// The primitive a stage part is drawn as.
enum class StagePropShape { Box = 0, Cylinder = 1, Sphere = 2, Cone = 3 };

/// One drawn part of a stage scenery (the ground, a rock, a crate, a tree's trunk or crown): what the
/// renderer needs to draw it, in the object's local space. With `mIsObstacle` set, units walk around it:
/// the stage cuts the object's box collider out of the nav mesh. It is drawn by a platform
/// PrimitiveRenderer on its object, added and set from these fields at Awake.
class StageProp : public platform::ComponentT<StageProp> {
public:
    StagePropShape mShape = StagePropShape::Box;
    platform::Color mColor = platform::Color::grey();
    /// Full extents before the object's scale, metres (a cylinder or cone: diameter x height x diameter).
    platform::Vector3 mSize = platform::Vector3::one();
    bool mIsObstacle = false;

    static const char* ShapeName(StagePropShape shape);
    /// The shape of that name ("Box", "Cylinder", "Sphere", "Cone"); nullopt for any other text.
    static std::optional<StagePropShape> ParseShape(const std::string& name);

    void Awake() override;
};

}  // namespace Vantor
