// Levels of detail of the procedural meshes: each coarser level has fewer
// vertices and triangles, keeps the unit extent of its shape, and keeps
// triangles wound counter-clockwise seen from outside (back faces are culled).
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/window/MeshData.h"

namespace {

using cs::MeshShape;

struct Extent {
    cs::Vec3 low{1e9f}, high{-1e9f};
};

Extent extentOf(const cs::MeshData& m) {
    Extent e;
    for (const auto& v : m.vertices) {
        e.low = glm::min(e.low, v.position);
        e.high = glm::max(e.high, v.position);
    }
    return e;
}

// Triangles whose face normal points against their vertex normals.
int inwardTriangles(const cs::MeshData& m) {
    int inward = 0;
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const auto& a = m.vertices[m.indices[i]];
        const auto& b = m.vertices[m.indices[i + 1]];
        const auto& c = m.vertices[m.indices[i + 2]];
        const cs::Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        if (glm::length(face) < 1e-6f) continue;  // collapsed at a sphere's pole
        if (glm::dot(face, a.normal + b.normal + c.normal) < 0.0f) ++inward;
    }
    return inward;
}

TEST(MeshDetail, CoarserLevelsAreSmallerButKeepTheirShape) {
    struct Case {
        MeshShape shape;
        const char* name;
        bool round;  // has coarser levels
    };
    const Case cases[] = {{MeshShape::Box, "box", false},       {MeshShape::Plane, "plane", false},
                          {MeshShape::Cylinder, "cylinder", true}, {MeshShape::Wheel, "wheel", true},
                          {MeshShape::Cone, "cone", true},      {MeshShape::Sphere, "sphere", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const cs::MeshData finest = cs::buildMesh(c.shape, 0);
        const Extent full = extentOf(finest);
        std::size_t previous = finest.indices.size();
        for (int d = 0; d < cs::kMeshDetailCount; ++d) {
            SCOPED_TRACE(d);
            const cs::MeshData m = cs::buildMesh(c.shape, d);
            ASSERT_FALSE(m.indices.empty());
            for (std::uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size());
            EXPECT_EQ(inwardTriangles(m), 0);
            const Extent e = extentOf(m);
            // Polygons inscribed in the circle: at most a few percent narrower.
            for (int axis = 0; axis < 3; ++axis) {
                EXPECT_NEAR(e.high[axis], full.high[axis], 0.04f);
                EXPECT_NEAR(e.low[axis], full.low[axis], 0.04f);
                EXPECT_LE(e.high[axis], 0.5001f);
                EXPECT_GE(e.low[axis], -0.5001f);
            }
            if (d > 0) {
                if (c.round) EXPECT_LT(m.indices.size(), previous);
                else EXPECT_EQ(m.indices.size(), previous);
            }
            previous = m.indices.size();
        }
    }
}

}  // namespace
