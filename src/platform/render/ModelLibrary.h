#pragma once

#include "platform/kernel/Color.h"
#include "platform/kernel/Quaternion.h"
#include "platform/kernel/Vector3.h"
#include "platform/render/ModelPose.h"
#include "platform/render/PrimitiveMesh.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace platform {

/// Where a model part takes its colour from.
enum class ColorSlot : uint8_t { Primary, Secondary, Trim, Fixed };

/// One solid of a model, in the model's space (feet at the origin, facing +z, metres).
struct ModelPart {
    PrimitiveShape shape = PrimitiveShape::Box;
    Vector3 position;
    Quaternion rotation;
    /// Full extents along the part's axes (a capsule: diameter x height x diameter).
    Vector3 size = Vector3::one();
    PoseRole role = PoseRole::Body;
    ColorSlot slot = ColorSlot::Primary;
    /// The colour of a Fixed part.
    Color color = Color::white();
    /// 0 = lit normally, 1 = fully self-lit (orbs, eyes, a boss's accent).
    float glow = 0.0f;
    /// Levels the part is drawn at (extra details of high levels).
    int minLevel = 1;
    int maxLevel = 99;
};

/// A procedural model: parts made of primitives, the joints its roles turn about and how it moves.
struct Model {
    std::string name;
    std::vector<ModelPart> parts;
    /// The point each role turns about, in model space.
    std::array<Vector3, kPoseRoleCount> joints{};
    MotionStyle style;
    /// Radius of the shadow blob under it at scale 1 (metres).
    float shadowRadius = 0.35f;
    /// Radius of a sphere around the origin that holds every part at scale 1 (for culling).
    float boundingRadius = 1.0f;

    /// Triangles drawn for a unit of `level` (parts outside their level range left out).
    size_t TriangleCount(int level = 1) const;
};

/// The models of data/models/*.json, loaded on first use. A file is
///   { "shadowRadius": 0.35, "attack": "swing", "attack2": "slam", "stride": 1.0, "bob": 1.0,
///     "joints": { "armL": [x, y, z], ... },
///     "parts": [ { "shape": "Box", "role": "body", "position": [x, y, z], "rotation": [ex, ey, ez],
///                  "size": [x, y, z] or s, "slot": "primary" | "secondary" | "trim" | "skin" | "dark" | ...
///                  | "#rrggbb", "glow": 0..1, "minLevel": 1, "maxLevel": 99 } ] }
/// and names the model after its file. Roles without a joint turn about the top of their first part
/// (limbs) or its bottom (head, body).
class ModelLibrary {
public:
    /// The model named `name`; nullptr when there is none (bad files are reported once when loading).
    static const Model* Find(const std::string& name);
    /// The model drawn when a renderer names a model that does not exist.
    static const Model& Missing();
    /// Every loaded model's name, sorted.
    static std::vector<std::string> Names();

    /// Parses one model document; false with `error` ("<source>: <json path>: <what>") on bad data.
    static bool Parse(const std::string& text, const std::string& name, const std::string& source, Model& out,
                      std::string& error);
    /// Loads every file of `folder` (replacing what was loaded); returns the problems found, one per bad
    /// file.
    static std::vector<std::string> LoadFolder(const std::string& folder);
    /// Forgets every model; the next Find loads data/models again.
    static void Reset();
};

}  // namespace platform
