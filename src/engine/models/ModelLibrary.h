#pragma once
// The models a scene names, read once and kept. A scene names a model as
// "models/taxi.glb" (the whole model) or "models/taxi.glb#WheelFL" (that node
// and what hangs under it, placed at the naming object). A missing or broken
// file, or a node the file lacks, is logged once; the reference then has no
// pieces and the caller decides what stands in for it.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/models/Model.h"

namespace cs {

class ModelLibrary {
public:
    explicit ModelLibrary(std::filesystem::path assetDir);

    // Whether a mesh name refers to a model file rather than a built-in shape.
    static bool namesModel(std::string_view mesh);

    // The pieces to draw for a reference, or null when it cannot be shown
    // (the reason was logged the first time).
    const std::vector<ModelPiece>* pieces(const std::string& reference);
    // What went wrong with a reference, empty when it loaded.
    std::string problem(const std::string& reference);
    // Lets go of the files read so far, keeping the pieces made from them
    // (a file's nodes, materials and meshes are a second copy of its
    // pieces); a reference named later to a part not yet made reads its
    // file again.
    void forgetFiles();

private:
    struct Entry {
        std::vector<ModelPiece> pieces;
        std::string problem;
    };
    const Entry& entry(const std::string& reference);
    const Model* file(const std::string& relative, std::string& problem);

    std::filesystem::path assetDir_;
    std::map<std::string, std::unique_ptr<Model>> files_;  // null when unreadable
    std::map<std::string, std::string> fileProblems_;
    std::map<std::string, Entry> entries_;
};

}  // namespace cs
