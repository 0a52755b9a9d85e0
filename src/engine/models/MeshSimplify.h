#pragma once
// A coarser copy of a mesh for when it covers few pixels: triangles merged
// until about the asked share is left, keeping the outline within a small
// fraction of the mesh's size. Hard edges are welded first, so a
// bevelled body can lose its bevels; the copy is only seen from afar.
#include "engine/window/MeshData.h"

namespace cs {

// ratio: the share of triangles to aim for (0..1); the result may keep more
// where merging would move the surface too far. A mesh too small to gain
// comes back unchanged.
MeshData simplifiedMesh(const MeshData& mesh, float ratio);

}  // namespace cs
