#pragma once
// The checked children of a hidden level, kept as the file data they are
// made from. The data stays valid whatever later loads read: the files it
// points into are held, and what came from the scene file itself is copied.
#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/loader/PrefabExpander.h"
#include "engine/loader/PrefabLibrary.h"
#include "engine/scene/DeferredBuild.h"

namespace cs {

struct BuildContext;
class OutlinedChildren;

class DeferredChildren final : public DeferredBuild {
public:
    struct Entry {
        const nlohmann::json* raw;  // the child as written; null for one of a file read in outline
        std::string file;           // the file it was written in
        std::optional<std::string> name;  // once known (a prefab's name needs merging)
        SceneObject* made = nullptr;      // made early, for a reference
        const OutlinedChildren* outline = nullptr;  // held by files_, when raw is null
        std::size_t outlineIndex = 0;               // its place among the outlined children
    };

    // expanded: the hidden object's; raw: it as written; path and depth:
    // where it sits.
    DeferredChildren(std::shared_ptr<const BuildContext> context, const nlohmann::json& raw,
                     const PrefabExpander::Expanded& expanded, std::string path, int depth);

    void build(SceneObject& object) override;

    std::vector<Entry>& entries() { return entries_; }
    // The entry's data as written (parsed now for one read in outline).
    const nlohmann::json& rawOf(const Entry& entry) const;
    const std::vector<Entry>& entries() const { return entries_; }
    // The files now kept in outline instead of parsed whole: the children
    // read from them are read from their text from now on, and the whole
    // trees are let go.
    void useOutlines(const std::vector<PrefabLibrary::Outlined>& outlined);
    const IncludeLink* chain() const { return chain_.empty() ? nullptr : &chain_.front(); }
    const std::string& path() const { return path_; }
    int depth() const { return depth_; }

private:
    std::shared_ptr<const BuildContext> context_;
    std::vector<std::shared_ptr<const PrefabLibrary::Prefab>> files_;
    std::deque<nlohmann::json> copies_;  // arrays that lay in the scene file
    std::deque<IncludeLink> chain_;      // innermost first, each pointing at the next
    std::vector<Entry> entries_;
    std::string path_;
    int depth_;
};

}  // namespace cs
