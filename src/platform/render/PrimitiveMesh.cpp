/*
 * Generates the unit meshes as vertex and index lists and converts shapes to and from names. Build
 * picks a builder by shape and passes its result through Oriented, which settles the winding from
 * the vertex normals, so a builder's normals must point outwards while its vertex order may vary.
 * Get builds every shape on its first call and then hands out the stored meshes. Flat faces get
 * their own vertices, while the sphere's faces share them for smooth shading.
 */
#include "platform/render/PrimitiveMesh.h"

#include "platform/kernel/Mathf.h"

#include <array>
#include <cctype>
#include <cmath>
#include <string>
#include <utility>

namespace platform {
namespace {

// Indexed by the enum's value, so the order must match PrimitiveShape; a new shape without a name
// would leave a null pointer at the end.
constexpr std::array<const char*, static_cast<size_t>(PrimitiveShape::Count)> kNames = {
    "Box", "Sphere", "Capsule", "Cylinder", "Cone", "Disc"};

// Round shapes: eight sides keep the faceted look and the triangle budget.
constexpr int kSides = 8;

// Normalises n, so callers may pass any nonzero direction. Indices have 16 bits, which limits a
// mesh to 65536 vertices.
uint16_t Add(MeshData& m, const Vector3& p, const Vector3& n) {
    m.positions.push_back(p);
    m.normals.push_back(n.normalized());
    return static_cast<uint16_t>(m.positions.size() - 1);
}

void Tri(MeshData& m, uint16_t a, uint16_t b, uint16_t c) {
    m.indices.insert(m.indices.end(), {a, b, c});
}

// Counter-clockwise seen from outside (right-handed), like every face built here.
void Quad(MeshData& m, const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
          const Vector3& n) {
    // Four new vertices per quad keep its normal apart from neighbouring faces, so edges stay
    // hard; the box ends up with 24 vertices.
    const uint16_t i0 = Add(m, a, n), i1 = Add(m, b, n), i2 = Add(m, c, n), i3 = Add(m, d, n);
    Tri(m, i0, i1, i2);
    Tri(m, i0, i2, i3);
}

MeshData Box() {
    MeshData m;
    const float h = 0.5f;
    // +x, -x, +y, -y, +z, -z
    Quad(m, {h, -h, h}, {h, -h, -h}, {h, h, -h}, {h, h, h}, {1, 0, 0});
    Quad(m, {-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-1, 0, 0});
    Quad(m, {-h, h, h}, {h, h, h}, {h, h, -h}, {-h, h, -h}, {0, 1, 0});
    Quad(m, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, {0, -1, 0});
    Quad(m, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}, {0, 0, 1});
    Quad(m, {h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {0, 0, -1});
    return m;
}

Vector3 Ring(int i, float radius, float y) {
    const float a = static_cast<float>(i) / kSides * 2.0f * Mathf::PI;
    return {std::cos(a) * radius, y, std::sin(a) * radius};
}

// A latitude-longitude sphere of radius 0.5; the capsule marks its halves with the sign of y so the
// renderer can push them apart.
MeshData Sphere(int rings, bool split_equator) {
    MeshData m;
    std::vector<std::vector<uint16_t>> rows;
    for (int r = 0; r <= rings; ++r) {
        const float phi = Mathf::PI * static_cast<float>(r) / rings;  // 0 at the top
        const float y = 0.5f * std::cos(phi), rr = 0.5f * std::sin(phi);
        // Only an even ring count has a row on the equator: with 4, row 2 is doubled and the
        // capsule gets 6 rows; the sphere's 5 has none.
        const int copies = split_equator && 2 * r == rings ? 2 : 1;
        for (int c = 0; c < copies; ++c) {
            std::vector<uint16_t> row;
            // The copy for the lower half sits a hair below the equator so its sign reads as negative.
            const float yy = copies == 2 ? (c == 0 ? 1e-4f : -1e-4f) : y;
            for (int i = 0; i < kSides; ++i) {
                const Vector3 p = Ring(i, rr, yy);
                // Takes the unshifted y, about 0 at the equator, so both copies there get the same
                // level normal and the seam doesn't show in the shading.
                row.push_back(Add(m, p, Vector3{p.x, y, p.z}));
            }
            rows.push_back(row);
        }
    }
    // The two equator rows are joined like any others, giving a band 0.0002 high that can stretch
    // into the capsule's straight middle.
    for (size_t r = 0; r + 1 < rows.size(); ++r) {
        const auto& a = rows[r];
        const auto& b = rows[r + 1];
        for (int i = 0; i < kSides; ++i) {
            const int j = (i + 1) % kSides;
            // Rings run counter-clockwise seen from above; going down, this winds outward.
            Tri(m, a[i], a[j], b[j]);
            Tri(m, a[i], b[j], b[i]);
        }
    }
    // Degenerate triangles at the poles are dropped: the pole rows collapse to points.
    std::vector<uint16_t> kept;
    for (size_t t = 0; t < m.indices.size(); t += 3) {
        const Vector3& p0 = m.positions[m.indices[t]];
        const Vector3& p1 = m.positions[m.indices[t + 1]];
        const Vector3& p2 = m.positions[m.indices[t + 2]];
        // A threshold rather than zero, since the sine of pi is not exactly 0 in floats. The thin
        // equator band passes: an edge of 0.383 times 0.0002 squares to about 5.9e-9. Sphere and
        // capsule each start with 80 triangles and lose 8 at each pole, leaving 64.
        if (Vector3::Cross(p1 - p0, p2 - p0).sqrMagnitude() < 1e-12f) continue;
        kept.insert(kept.end(), {m.indices[t], m.indices[t + 1], m.indices[t + 2]});
    }
    m.indices = std::move(kept);
    return m;
}

// A cylinder (top radius = bottom radius) or a cone (top radius 0), height 1, centred.
MeshData Tube(float top_radius) {
    MeshData m;
    // 0 for the cylinder, so side normals are level; 0.5 for the cone, so they tilt upwards.
    const float slope = 0.5f - top_radius;  // radial change over the unit height
    for (int i = 0; i < kSides; ++i) {
        const int j = (i + 1) % kSides;
        const Vector3 b0 = Ring(i, 0.5f, -0.5f), b1 = Ring(j, 0.5f, -0.5f);
        const Vector3 t0 = Ring(i, top_radius, 0.5f), t1 = Ring(j, top_radius, 0.5f);
        const Vector3 mid = (Ring(i, 1, 0) + Ring(j, 1, 0)) * 0.5f;
        const Vector3 n = Vector3{mid.x, slope, mid.z};
        // With a zero top radius t0 and t1 coincide and half of the quad would have no area, so a
        // cone side is one triangle.
        if (top_radius > 0.0f) {
            Quad(m, b0, t0, t1, b1, n);
        } else {
            // The order in which the Add calls run is unspecified; it changes the vertex numbering
            // but not which corner each index refers to.
            Tri(m, Add(m, b0, n), Add(m, t0, n), Add(m, b1, n));
        }
    }
    // Caps repeat the rim with vertical normals, since sharing the side's vertices would blur the
    // edge.
    const uint16_t bottom = Add(m, {0, -0.5f, 0}, {0, -1, 0});
    std::vector<uint16_t> rim;
    for (int i = 0; i < kSides; ++i)
        rim.push_back(Add(m, Ring(i, 0.5f, -0.5f), {0, -1, 0}));
    for (int i = 0; i < kSides; ++i)
        Tri(m, bottom, rim[i], rim[(i + 1) % kSides]);
    if (top_radius > 0.0f) {
        const uint16_t top = Add(m, {0, 0.5f, 0}, {0, 1, 0});
        std::vector<uint16_t> trim;
        for (int i = 0; i < kSides; ++i)
            trim.push_back(Add(m, Ring(i, top_radius, 0.5f), {0, 1, 0}));
        for (int i = 0; i < kSides; ++i)
            Tri(m, top, trim[(i + 1) % kSides], trim[i]);
    }
    return m;
}

MeshData Disc() {
    MeshData m;
    const uint16_t centre = Add(m, {0, 0, 0}, {0, 1, 0});
    std::vector<uint16_t> rim;
    for (int i = 0; i < 2 * kSides; ++i) {
        const float a = static_cast<float>(i) / (2 * kSides) * 2.0f * Mathf::PI;
        rim.push_back(Add(m, {std::cos(a) * 0.5f, 0, std::sin(a) * 0.5f}, {0, 1, 0}));
    }
    for (size_t i = 0; i < rim.size(); ++i)
        Tri(m, centre, rim[(i + 1) % rim.size()], rim[i]);
    return m;
}

// Winds every triangle counter-clockwise seen from the side its vertex normals face, whatever order the
// builders above produced.
MeshData Oriented(MeshData m) {
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const Vector3& p0 = m.positions[m.indices[t]];
        const Vector3& p1 = m.positions[m.indices[t + 1]];
        const Vector3& p2 = m.positions[m.indices[t + 2]];
        // The sum of the three is enough, as only its sign against the face's cross product
        // matters.
        const Vector3 n = m.normals[m.indices[t]] + m.normals[m.indices[t + 1]] + m.normals[m.indices[t + 2]];
        if (Vector3::Dot(Vector3::Cross(p1 - p0, p2 - p0), n) < 0.0f)
            std::swap(m.indices[t + 1], m.indices[t + 2]);
    }
    return m;
}

MeshData BuildRaw(PrimitiveShape shape) {
    switch (shape) {
        case PrimitiveShape::Box:
            return Box();
        case PrimitiveShape::Sphere:
            return Sphere(5, false);
        case PrimitiveShape::Capsule:
            return Sphere(4, true);
        case PrimitiveShape::Cylinder:
            return Tube(0.5f);
        case PrimitiveShape::Cone:
            return Tube(0.0f);
        case PrimitiveShape::Disc:
        case PrimitiveShape::Count:
            return Disc();
    }
    // Only a value outside the enum gets here; Get and PrimitiveShapeName fall back to the box for
    // such values as well.
    return Box();
}

}  // namespace

const char* PrimitiveShapeName(PrimitiveShape shape) {
    const auto i = static_cast<size_t>(shape);
    return i < kNames.size() ? kNames[i] : "Box";
}

std::optional<PrimitiveShape> ParsePrimitiveShape(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i) {
        const std::string_view candidate = kNames[i];
        // Equal lengths first, so a prefix such as "Cyl" doesn't match and the loop below stays in
        // bounds.
        if (candidate.size() != name.size()) continue;
        bool same = true;
        // The casts are needed because tolower is undefined for a negative char other than EOF.
        for (size_t c = 0; c < name.size() && same; ++c)
            same = std::tolower(static_cast<unsigned char>(name[c])) ==
                   std::tolower(static_cast<unsigned char>(candidate[c]));
        if (same) return static_cast<PrimitiveShape>(i);
    }
    return std::nullopt;
}

MeshData PrimitiveMesh::Build(PrimitiveShape shape) {
    return Oriented(BuildRaw(shape));
}

const MeshData& PrimitiveMesh::Get(PrimitiveShape shape) {
    static const std::array<MeshData, static_cast<size_t>(PrimitiveShape::Count)> meshes = [] {
        std::array<MeshData, static_cast<size_t>(PrimitiveShape::Count)> all;
        for (size_t i = 0; i < all.size(); ++i)
            all[i] = Build(static_cast<PrimitiveShape>(i));
        return all;
    }();
    const auto i = static_cast<size_t>(shape);
    return meshes[i < meshes.size() ? i : 0];
}

}  // namespace platform
