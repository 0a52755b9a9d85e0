#pragma once
// Procedural meshes, built once on the CPU: unit-sized shapes centred on the
// origin that a renderer scales by its size. A box spans -0.5..0.5 on each
// axis; a plane lies in XZ facing +Y; cylinder, cone and sphere are one unit
// across and (but for the sphere) stand along Y; a wheel is a cylinder
// turned onto the X axis, with a rounded tyre edge. Round shapes come in
// levels of detail: 0 is the finest, each further level has fewer segments
// for shapes that cover few pixels.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace cs {

struct Vertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
};

// A box along the mesh's own axes, from its lowest corner to its highest.
struct MeshBox {
    Vec3 low{0.0f};
    Vec3 high{0.0f};
};

struct MeshData {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    // Around every vertex, where the maker worked it out (a model's pieces):
    // what moved on screen is then bounded by its 8 corners instead of by
    // each of a piece's thousands of vertices.
    std::optional<MeshBox> box;
};

enum class MeshShape { Box, Cylinder, Wheel, Plane, Cone, Sphere };
inline constexpr int kMeshShapeCount = 6;
inline constexpr int kMeshDetailCount = 3;

std::optional<MeshShape> meshShapeNamed(std::string_view name);
MeshData buildMesh(MeshShape shape, int detail = 0);

}  // namespace cs
