#include "engine/loader/DeferredChildren.h"

#include <algorithm>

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
            const OutlinedChildren* outline = expanded.outlined;
            for (std::size_t i = 0; i < outline->size(); ++i)
                entries_.push_back({nullptr, outline->label(), outline->statedName(i), nullptr, outline, i});
            continue;
        }
        const json* from = list;
        if (own != raw.end() && list == &*own) from = &copies_.emplace_back(*list);
        for (const auto& child : *from) entries_.push_back({&child, originOf(child, expanded.childrenFile), {}, nullptr});
    }
}

const json& DeferredChildren::rawOf(const Entry& entry) const {
    return entry.raw ? *entry.raw : entry.outline->at(entry.outlineIndex);
}

void DeferredChildren::useOutlines(const std::vector<PrefabLibrary::Outlined>& outlined) {
    for (const PrefabLibrary::Outlined& file : outlined) {
        const auto held = std::find(files_.begin(), files_.end(), file.whole);
        const auto list = file.whole->data.find("children");
        if (held == files_.end() || list == file.whole->data.end() || !list->is_array()) continue;
        // The outline lists the same children in the same order: each
        // entry read from the whole array takes the same place in it.
        const json::array_t& whole = list->get_ref<const json::array_t&>();
        const OutlinedChildren* outline = file.outlined->outline.get();
        if (whole.size() != outline->size()) continue;
        for (Entry& entry : entries_) {
            if (!entry.raw || entry.raw < whole.data() || entry.raw >= whole.data() + whole.size()) continue;
            const auto index = static_cast<std::size_t>(entry.raw - whole.data());
            entry.raw = nullptr;
            entry.outline = outline;
            entry.outlineIndex = index;
            if (!entry.name) entry.name = outline->statedName(index);
        }
        *held = file.outlined;
    }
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
