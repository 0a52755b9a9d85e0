/*
 * Answers references to models from two caches: parsed files by path, and finished pieces by full
 * reference. pieces() and problem() both go through entry(), which on first use has file() read
 * the model and cuts the pieces from it. Failures are cached too.
 */
#include "engine/models/ModelLibrary.h"

#include "engine/models/GltfReader.h"
#include "platform/Log.h"

namespace cs {

ModelLibrary::ModelLibrary(std::filesystem::path assetDir) : assetDir_(std::move(assetDir)) {}

bool ModelLibrary::namesModel(std::string_view mesh) {
    const std::string_view file = mesh.substr(0, mesh.find('#'));
    return file.ends_with(".glb") || file.ends_with(".gltf");
}

// A failed read is stored as null, which keeps the file from being read again. The returned
// pointer lasts until forgetFiles().
const Model* ModelLibrary::file(const std::string& relative, std::string& problem) {
    auto found = files_.find(relative);
    if (found == files_.end()) {
        ModelRead read = readModelFile((assetDir_ / relative).string());
        std::unique_ptr<Model> model = read.model ? std::make_unique<Model>(std::move(*read.model)) : nullptr;
        if (!model) fileProblems_[relative] = read.error;
        found = files_.emplace(relative, std::move(model)).first;
    }
    if (!found->second) problem = fileProblems_[relative];
    return found->second.get();
}

// Entries are never erased and a map doesn't move its elements, so pointers handed out by pieces()
// stay good for the library's lifetime.
const ModelLibrary::Entry& ModelLibrary::entry(const std::string& reference) {
    if (auto found = entries_.find(reference); found != entries_.end()) return found->second;
    Entry e;
    const std::size_t hash = reference.find('#');
    const std::string relative = reference.substr(0, hash);
    if (const Model* model = file(relative, e.problem)) {
        if (hash == std::string::npos) {
            e.pieces = model->piecesUnder(std::nullopt);
        } else if (auto node = model->findNode(std::string_view(reference).substr(hash + 1))) {
            e.pieces = model->piecesUnder(node);
        } else {
            e.problem = "model '" + relative + "' has no node '" + reference.substr(hash + 1) + "'";
        }
    }
    // Reached once for each reference, as the entry is stored whether it loaded or not.
    if (!e.problem.empty()) logWarning(e.problem);
    return entries_.emplace(reference, std::move(e)).first->second;
}

const std::vector<ModelPiece>* ModelLibrary::pieces(const std::string& reference) {
    const Entry& e = entry(reference);
    // A node without surfaces gives an empty list, not null.
    return e.problem.empty() ? &e.pieces : nullptr;
}

void ModelLibrary::forgetFiles() {
    // Unreadable files stay listed, so that they are not tried again.
    std::erase_if(files_, [](const auto& file) { return file.second != nullptr; });
}

std::string ModelLibrary::problem(const std::string& reference) { return entry(reference).problem; }

}  // namespace cs
