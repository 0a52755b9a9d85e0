#include "engine/models/Model.h"

#include "engine/models/MeshSimplify.h"

#include <algorithm>
#include <map>

namespace cs {

std::optional<int> Model::findNode(std::string_view name) const {
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i].name == name) return static_cast<int>(i);
    }
    return std::nullopt;
}

Mat4 Model::nodeToModel(int node) const {
    Mat4 m{1.0f};
    // Parents are checked at load time, so this walk ends.
    for (int n = node; n >= 0; n = nodes[static_cast<std::size_t>(n)].parent) {
        m = nodes[static_cast<std::size_t>(n)].local * m;
    }
    return m;
}

bool Model::isUnder(int node, int root) const {
    for (int n = node; n >= 0; n = nodes[static_cast<std::size_t>(n)].parent) {
        if (n == root) return true;
    }
    return false;
}

const ModelMaterial& Model::materialOf(const ModelSurface& surface) const {
    static const ModelMaterial plain{"default"};
    if (surface.material < 0 || static_cast<std::size_t>(surface.material) >= materials.size()) return plain;
    return materials[static_cast<std::size_t>(surface.material)];
}

namespace {

// The share of triangles a piece keeps in its coarse copy.
constexpr float kCoarseShare = 0.3f;

void bound(ModelPiece& piece) {
    if (piece.mesh.vertices.empty()) return;
    Vec3 low(piece.mesh.vertices[0].position), high(low);
    for (const Vertex& v : piece.mesh.vertices) {
        low = glm::min(low, v.position);
        high = glm::max(high, v.position);
    }
    piece.mesh.box = MeshBox{low, high};
    piece.centre = (low + high) * 0.5f;
    for (const Vertex& v : piece.mesh.vertices) piece.radius = std::max(piece.radius, glm::distance(v.position, piece.centre));
}

void trimToSize(MeshData& mesh) {
    mesh.vertices.shrink_to_fit();
    mesh.indices.shrink_to_fit();
}

}  // namespace

float Model::modelRadius() const {
    // Around the model's origin: a car's origin is the middle of its footprint.
    float radius = 0.0f;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const Mat4 toModel = nodeToModel(static_cast<int>(i));
        for (const ModelSurface& s : nodes[i].surfaces) {
            for (const Vertex& v : s.mesh.vertices) radius = std::max(radius, glm::length(Vec3(toModel * Vec4(v.position, 1.0f))));
        }
    }
    return radius;
}

std::vector<ModelPiece> Model::piecesUnder(std::optional<int> node) const {
    // Undo the root's own placement: the scene object showing it stands in
    // for that node.
    const Mat4 rootInverse = node ? glm::inverse(nodeToModel(*node)) : Mat4{1.0f};
    std::vector<ModelPiece> pieces;
    std::map<int, std::size_t> byMaterial;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (node && !isUnder(static_cast<int>(i), *node)) continue;
        const Mat4 toPiece = rootInverse * nodeToModel(static_cast<int>(i));
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(toPiece)));
        for (const ModelSurface& s : nodes[i].surfaces) {
            auto [slot, added] = byMaterial.try_emplace(s.material, pieces.size());
            if (added) pieces.push_back({{}, {}, materialOf(s)});
            MeshData& out = pieces[slot->second].mesh;
            const auto base = static_cast<std::uint32_t>(out.vertices.size());
            for (const Vertex& v : s.mesh.vertices) {
                const Vec3 p = Vec3(toPiece * Vec4(v.position, 1.0f));
                out.vertices.push_back({p, glm::normalize(normalMatrix * v.normal), v.uv});
            }
            for (std::uint32_t index : s.mesh.indices) out.indices.push_back(base + index);
        }
    }
    const float whole = modelRadius();
    for (ModelPiece& piece : pieces) {
        bound(piece);
        piece.coarse = simplifiedMesh(piece.mesh, kCoarseShare);
        piece.modelRadius = whole;
        // The pieces are kept for as long as the model is shown: without the
        // room left over from growing them, a level's models take a good
        // part less.
        trimToSize(piece.mesh);
        trimToSize(piece.coarse);
    }
    return pieces;
}

}  // namespace cs
