#pragma once
// A model as read from a file: named nodes in a tree, each with its place
// under its parent and the surfaces it carries, and the materials those
// surfaces name. Nothing here knows about the GPU.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/window/MeshData.h"
#include "platform/Math.h"

namespace cs {

struct ModelMaterial {
    std::string name;
    Vec4 baseColor{1.0f};
    float metallic = 0.0f;
    float roughness = 1.0f;
    Vec3 emissive{0.0f};
    // Lights and signs glow with their emissive colour instead of being shaded.
    bool glows() const { return emissive.r + emissive.g + emissive.b > 0.0f; }
};

struct ModelSurface {
    MeshData mesh;
    int material = -1;  // into Model::materials; -1 for the file's default
};

struct ModelNode {
    std::string name;
    int parent = -1;
    Mat4 local{1.0f};  // from this node to its parent
    std::vector<ModelSurface> surfaces;
};

// One material's share of a node and everything under it, moved into that
// node's own frame: what a renderer draws as one piece.
struct ModelPiece {
    MeshData mesh;
    MeshData coarse;      // fewer triangles, for when the model is small on screen
    ModelMaterial material;
    Vec3 centre{0.0f};    // of a sphere around the piece, for culling
    float radius = 0.0f;
    float modelRadius = 0.0f;  // of the whole model: its pieces change detail together
};

class Model {
public:
    std::vector<ModelNode> nodes;
    std::vector<ModelMaterial> materials;

    // The first node of that name, or nothing.
    std::optional<int> findNode(std::string_view name) const;
    // Node to model space, through every parent.
    Mat4 nodeToModel(int node) const;
    // The surfaces of a node and of everything under it, grouped by
    // material, in that node's frame (its own placement left out, so the
    // piece sits where the scene object that shows it stands). With no node,
    // the whole model in model space.
    std::vector<ModelPiece> piecesUnder(std::optional<int> node) const;
    // Radius of a sphere about the model's origin holding all of it.
    float modelRadius() const;

private:
    bool isUnder(int node, int root) const;
    const ModelMaterial& materialOf(const ModelSurface& surface) const;
};

}  // namespace cs
