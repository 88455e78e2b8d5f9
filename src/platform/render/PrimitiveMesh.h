#pragma once

#include "platform/kernel/Vector3.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace platform {

/// The solids models and props are made of. Every one is built at unit size around its centre: a box of
/// edge 1, a sphere of diameter 1, a cylinder, cone or capsule of diameter 1 and height 1 (the capsule's
/// height is its straight middle plus the two caps; the renderer stretches the middle so caps stay round),
/// a disc of diameter 1 lying in the xz plane.
enum class PrimitiveShape : uint8_t { Box, Sphere, Capsule, Cylinder, Cone, Disc, Count };

/// "Box", "Sphere", "Capsule", "Cylinder", "Cone", "Disc".
const char* PrimitiveShapeName(PrimitiveShape shape);
/// Parses a shape name, ignoring case; nullopt for anything else.
std::optional<PrimitiveShape> ParsePrimitiveShape(std::string_view name);

/// A low-poly triangle mesh with one normal per vertex (flat faces share no vertices).
struct MeshData {
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<uint16_t> indices;

    size_t triangleCount() const { return indices.size() / 3; }
};

/// Builds the unit meshes of the primitives (kept small: a unit of ten parts stays near 300 triangles).
class PrimitiveMesh {
public:
    /// The unit mesh of `shape` (built once, valid for the process).
    static const MeshData& Get(PrimitiveShape shape);
    static MeshData Build(PrimitiveShape shape);
};

}  // namespace platform
