/*
 * Cuts a child out of the kept file text by its offsets and parses it on first request. The result
 * stays in that child's slot, so later calls return the same object.
 */
#include "engine/loader/OutlinedChildren.h"

#include "engine/loader/AssetJson.h"
#include "engine/loader/PrefabExpander.h"
#include "engine/loader/PrefabLibrary.h"

namespace cs {

OutlinedChildren::OutlinedChildren(std::string label, std::string text, std::vector<SkimmedValue> children)
    : label_(std::move(label)), text_(std::move(text)), children_(std::move(children)), parsed_(children_.size()) {}

const nlohmann::json& OutlinedChildren::at(std::size_t index) const {
    std::unique_ptr<nlohmann::json>& slot = parsed_[index];
    if (!slot) {
        const SkimmedValue& child = children_[index];
        std::string error;
        auto data = parseAssetJson(std::string_view(text_).substr(child.begin, child.end - child.begin), error);
        if (!data) failLoad(label_, "", error);
        // Only an object can carry the keys that originOf looks for.
        if (data->is_object()) markOrigin(*data, label_, /*isScene=*/false);
        slot = std::make_unique<nlohmann::json>(std::move(*data));
    }
    return *slot;
}

const nlohmann::json& OutlinedChildren::all() const {
    if (!all_) {
        auto list = std::make_unique<nlohmann::json>(nlohmann::json::array());
        // Copies every child, so the array doubles their memory and shares nothing with the values
        // at() returned.
        for (std::size_t i = 0; i < size(); ++i) list->push_back(at(i));
        all_ = std::move(list);
    }
    return *all_;
}

}  // namespace cs
