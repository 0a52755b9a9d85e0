#include "engine/models/MeshSimplify.h"

#include <meshoptimizer.h>

#include <algorithm>
#include <vector>

namespace cs {
namespace {

// Below this many triangles a coarser copy saves too little to keep.
constexpr std::size_t kLeastTriangles = 48;
// How far (a share of the mesh's size) merged triangles may move the surface.
constexpr float kTolerance = 0.03f;

}  // namespace

MeshData simplifiedMesh(const MeshData& mesh, float ratio) {
    const std::size_t triangles = mesh.indices.size() / 3;
    if (triangles < kLeastTriangles || mesh.vertices.empty()) return mesh;
    // One index per distinct position: vertices split for hard edges or
    // texture seams would otherwise hold every edge in place.
    std::vector<Vec3> positions(mesh.vertices.size());
    for (std::size_t i = 0; i < positions.size(); ++i) positions[i] = mesh.vertices[i].position;
    std::vector<unsigned int> remap(positions.size());
    const std::size_t unique = meshopt_generateVertexRemap(remap.data(), mesh.indices.data(), mesh.indices.size(),
                                                           positions.data(), positions.size(), sizeof(Vec3));
    std::vector<unsigned int> firstOf(unique, 0);
    std::vector<Vec3> welded(unique);
    for (std::size_t i = positions.size(); i-- > 0;) {
        firstOf[remap[i]] = static_cast<unsigned int>(i);
        welded[remap[i]] = positions[i];
    }
    std::vector<unsigned int> weldedIndices(mesh.indices.size());
    for (std::size_t i = 0; i < mesh.indices.size(); ++i) weldedIndices[i] = remap[mesh.indices[i]];

    const auto target = static_cast<std::size_t>(static_cast<float>(mesh.indices.size()) * std::clamp(ratio, 0.0f, 1.0f));
    std::vector<unsigned int> kept(weldedIndices.size());
    const std::size_t count = meshopt_simplify(kept.data(), weldedIndices.data(), weldedIndices.size(), &welded[0].x,
                                               welded.size(), sizeof(Vec3), std::max<std::size_t>(target / 3 * 3, 3),
                                               kTolerance, 0, nullptr);
    // Back to the mesh's own vertices (normals and texture coordinates from
    // the first vertex at each kept position), keeping only those in use.
    MeshData out;
    std::vector<int> placed(mesh.vertices.size(), -1);
    out.indices.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned int original = firstOf[kept[i]];
        if (placed[original] < 0) {
            placed[original] = static_cast<int>(out.vertices.size());
            out.vertices.push_back(mesh.vertices[original]);
        }
        out.indices.push_back(static_cast<std::uint32_t>(placed[original]));
    }
    return out;
}

}  // namespace cs
