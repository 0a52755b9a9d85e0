#include "engine/loader/DeferredChildren.h"

#include "engine/loader/OutlinedChildren.h"
#include "engine/loader/SceneBuilder.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"

namespace cs {

using nlohmann::json;

DeferredChildren::DeferredChildren(std::shared_ptr<const BuildContext> context, const json& raw,
                                   const PrefabExpander::Expanded& expanded, std::string path, int depth)
    : context_(std::move(context)), files_(expanded.prefabs), path_(std::move(path)), depth_(depth) {
    // The include path is copied link by link: the load's own links live
    // in its stack frames.
    for (const IncludeLink* link = expanded.chain; link; link = link->up) chain_.push_back({link->name, link->label});
    for (std::size_t i = 0; i + 1 < chain_.size(); ++i) chain_[i].up = &chain_[i + 1];
    const auto own = raw.find("children");
    for (const json* list : expanded.children) {
        if (!list) {
            outline_ = expanded.outlined;
            for (std::size_t i = 0; i < outline_->size(); ++i)
                entries_.push_back({nullptr, outline_->label(), outline_->statedName(i), nullptr, i});
            continue;
        }
        const json* from = list;
        if (own != raw.end() && list == &*own) from = &copies_.emplace_back(*list);
        for (const auto& child : *from) entries_.push_back({&child, originOf(child, expanded.childrenFile), {}, nullptr});
    }
}

const json& DeferredChildren::rawOf(const Entry& entry) const {
    return entry.raw ? *entry.raw : outline_->at(entry.outlineIndex);
}

void DeferredChildren::build(SceneObject& object) {
    try {
        SceneBuilder builder(context_);
        builder.complete(object, *this);
    } catch (const LoadError& e) {
        // Checked at load, so only a file changed on disk since could get
        // here; what was made stays, the rest is left out.
        logError("building '" + path_ + "' failed: " + e.message);
    } catch (const json::exception& e) {
        logError("building '" + path_ + "' failed: " + e.what());
    }
}

}  // namespace cs
