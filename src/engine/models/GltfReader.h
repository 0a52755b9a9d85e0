#pragma once
// Reads a glTF 2.0 model (.glb, or .gltf with its buffers embedded) into a
// Model: node names and tree, triangle surfaces with normals and texture
// coordinates, and the materials' base colour, metallic, roughness and
// emissive factors. Images are not read: the game's models are coloured by
// their materials.
#include <optional>
#include <string>

#include "engine/models/Model.h"

namespace cs {

struct ModelRead {
    std::optional<Model> model;
    std::string error;  // when there is no model: what was wrong, naming the file
};

ModelRead readModelFile(const std::string& path);

}  // namespace cs
