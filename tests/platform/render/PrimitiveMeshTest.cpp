/*
 * The shared primitive meshes are checked as plain data, without a renderer: triangle budgets,
 * winding, normals and bounds, the split of the capsule into halves, and the conversion between
 * shapes and their names. Drawing code can rely on these properties without testing for them at
 * run time.
 */
#include "platform/render/PrimitiveMesh.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

TEST(PrimitiveMesh, EveryShapeIsLowPolyWithOutwardFacesAndUnitNormals) {
    struct Case {
        PrimitiveShape shape;
        size_t max_triangles;
    };
    const Case cases[] = {{PrimitiveShape::Box, 12},     {PrimitiveShape::Sphere, 64},
                          {PrimitiveShape::Capsule, 64}, {PrimitiveShape::Cylinder, 32},
                          {PrimitiveShape::Cone, 16},    {PrimitiveShape::Disc, 16}};
    for (const Case& c : cases) {
        const MeshData& m = PrimitiveMesh::Get(c.shape);
        const char* name = PrimitiveShapeName(c.shape);
        EXPECT_GT(m.triangleCount(), 0u) << name;
        EXPECT_LE(m.triangleCount(), c.max_triangles) << name;
        // The position indices are also used for the normals below, so a length mismatch must stop
        // the test here.
        ASSERT_EQ(m.positions.size(), m.normals.size()) << name;
        for (const Vector3& n : m.normals)
            EXPECT_NEAR(n.magnitude(), 1.0f, 1e-4f) << name;
        for (size_t t = 0; t < m.indices.size(); t += 3) {
            const Vector3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]],
                          cc = m.positions[m.indices[t + 2]];
            // The cross product follows the winding order, so it must point to the same side as
            // the normal of the triangle's first vertex. A reversed triangle gives a negative
            // value and one without area gives 0; both fail.
            const Vector3 face = Vector3::Cross(b - a, cc - a);
            EXPECT_GT(Vector3::Dot(face, m.normals[m.indices[t]]), 0.0f) << name << " triangle " << t / 3;
        }
        for (const Vector3& p : m.positions) {
            EXPECT_LE(std::fabs(p.x), 0.5f + 1e-4f) << name;
            EXPECT_LE(std::fabs(p.y), 0.5f + 1e-4f) << name;
        }
    }
}

TEST(PrimitiveMesh, CapsuleHalvesAreSplitAtTheEquatorSoTheyCanBePushedApart) {
    const MeshData& m = PrimitiveMesh::Get(PrimitiveShape::Capsule);
    int upper = 0, lower = 0;
    for (const Vector3& p : m.positions) {
        // A vertex at exactly y = 0 could not be assigned to a half by its sign, and would tear or
        // stretch when the halves move. The equator therefore needs separate vertices for each
        // side.
        EXPECT_NE(p.y, 0.0f) << "every vertex belongs to one half";
        (p.y > 0 ? upper : lower)++;
    }
    EXPECT_EQ(upper, lower);
}

TEST(PrimitiveMesh, ShapeNamesRoundTrip) {
    // Looping up to Count covers a newly added shape without a change here.
    for (int i = 0; i < static_cast<int>(PrimitiveShape::Count); ++i) {
        const auto shape = static_cast<PrimitiveShape>(i);
        EXPECT_EQ(ParsePrimitiveShape(PrimitiveShapeName(shape)), shape);
    }
    // Names are also accepted in lower case, while an unknown one gives an empty result rather
    // than a default shape.
    EXPECT_EQ(ParsePrimitiveShape("cylinder"), PrimitiveShape::Cylinder);
    EXPECT_FALSE(ParsePrimitiveShape("Torus").has_value());
}

}  // namespace
