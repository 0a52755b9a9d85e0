#pragma once
// The children of a large prefab file (a level) kept as its text, each
// parsed and tagged with the file's label when first asked for. A load whose
// files a check record vouches for reads a level this way: most of its
// children are only wanted when the level is first shown, and some never.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/loader/JsonSkim.h"

namespace cs {

class OutlinedChildren {
public:
    // text: the whole file; children: where each child lies in it.
    OutlinedChildren(std::string label, std::string text, std::vector<SkimmedValue> children);

    std::size_t size() const { return children_.size(); }
    // The child's own "name" when it states one as plain text; a child that
    // takes its name from a prefab has to be parsed and merged to know it.
    const std::optional<std::string>& statedName(std::size_t index) const { return children_[index].name; }
    // The child as written, parsed on first use. A text that no longer
    // parses (it cannot: a check read the same text) throws a LoadError
    // naming the file.
    const nlohmann::json& at(std::size_t index) const;
    // Every child as one array, for a build that reads them all.
    const nlohmann::json& all() const;
    const std::string& label() const { return label_; }

private:
    std::string label_;
    std::string text_;
    std::vector<SkimmedValue> children_;
    mutable std::vector<std::unique_ptr<nlohmann::json>> parsed_;
    mutable std::unique_ptr<nlohmann::json> all_;
};

}  // namespace cs
