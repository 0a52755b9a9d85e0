// Coarse copies of model pieces: fewer triangles, every index in range, and
// the same outline within a small margin; small meshes are left alone.
#include <gtest/gtest.h>

#include "engine/models/GltfReader.h"
#include "engine/models/MeshSimplify.h"

namespace {

using namespace cs;

struct Bounds {
    // The corners start inside out, so the first vertex replaces both. A mesh without vertices
    // keeps low above high.
    Vec3 low{1e9f}, high{-1e9f};
};

Bounds boundsOf(const MeshData& m) {
    Bounds b;
    for (const Vertex& v : m.vertices) {
        b.low = glm::min(b.low, v.position);
        b.high = glm::max(b.high, v.position);
    }
    return b;
}

TEST(MeshSimplify, CoarseCarBodyKeepsItsOutlineWithFewerTriangles) {
    const ModelRead read = readModelFile(std::string(CURBSIDE_ASSET_DIR) + "/models/sedan.glb");
    ASSERT_TRUE(read.model) << read.error;
    const auto pieces = read.model->piecesUnder(read.model->findNode("Body"));
    const auto paint = std::find_if(pieces.begin(), pieces.end(), [](const ModelPiece& p) { return p.material.name == "Paint"; });
    // The iterator is dereferenced next, so a missing piece has to stop the test here.
    ASSERT_NE(paint, pieces.end());
    const MeshData& fine = paint->mesh;
    const MeshData coarse = simplifiedMesh(fine, 0.3f);
    // The bound is looser than the 0.3 asked for: under half the indices will do.
    EXPECT_LT(coarse.indices.size(), fine.indices.size() / 2);
    EXPECT_GT(coarse.indices.size(), 0u);
    EXPECT_EQ(coarse.indices.size() % 3, 0u);
    for (std::uint32_t i : coarse.indices) ASSERT_LT(i, coarse.vertices.size());
    const Bounds a = boundsOf(fine), b = boundsOf(coarse);
    // The margin scales with the car: on a diagonal of 5 units, each corner may move by less than
    // 0.25.
    const float size = glm::length(a.high - a.low);
    EXPECT_LT(glm::length(a.low - b.low), 0.05f * size);
    EXPECT_LT(glm::length(a.high - b.high), 0.05f * size);
}

TEST(MeshSimplify, SmallMeshesStayAsTheyAre) {
    const MeshData box = buildMesh(MeshShape::Box);
    // Even a request as low as 0.1 must leave the box's indices and vertex count unchanged.
    const MeshData same = simplifiedMesh(box, 0.1f);
    EXPECT_EQ(same.indices, box.indices);
    EXPECT_EQ(same.vertices.size(), box.vertices.size());
}

}  // namespace
