#pragma once
// Turns an object that names a prefab (or patches its children) into the
// merged object the builder reads, and keeps the include path honest: a
// prefab or level that includes itself, through its base or through any of
// its children, is refused with the chain of files, and the sum of what all
// instances copy is bounded so that a small file cannot fan out without end.
#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/loader/PrefabLibrary.h"

namespace cs {

class OutlinedChildren;

// A failure while loading: the complete message, carried up to the caller.
struct LoadError {
    std::string message;
};

[[noreturn]] void failLoad(const std::string& file, const std::string& where, const std::string& what);

// The file a piece of merged data came from (markOrigin's tag), and the file
// that set one of its keys when an instance or a patch overrode it.
const std::string& originOf(const nlohmann::json& data, const std::string& fallback);
const std::string& originOfKey(const nlohmann::json& data, const std::string& key, const std::string& fallback);

// One step of the include path: the prefab a file included. Links live in
// the builder's frames, each pointing at the file that included it
// (nullptr: the scene).
struct IncludeLink {
    std::string name;   // "prefabs/cone"
    std::string label;  // "assets/prefabs/cone.json"
    const IncludeLink* up = nullptr;
};

class PrefabExpander {
public:
    PrefabExpander(PrefabLibrary& library, std::string sceneFile);

    struct Expanded {
        const nlohmann::json* data = nullptr;  // the raw object, or a kept merged copy
        std::vector<IncludeLink> links;        // the prefabs this object pulled in, outermost first
        const IncludeLink* chain = nullptr;    // the include path of its content
        // Without patches a prefab's children are read where they lie, not
        // copied into the merged object: a level is most of a scene, and
        // copying it whole (then freeing the copy) cost more than building it.
        // When childrenInPlace, the arrays are read in turn (the prefab's,
        // then each instance's additions) and data holds no "children".
        bool childrenInPlace = false;
        // A null entry stands for the children of a file read in outline
        // (outlined), parsed one by one when wanted.
        std::vector<const nlohmann::json*> children;
        const OutlinedChildren* outlined = nullptr;
        std::string childrenFile;  // the file that set the first array
        // Components likewise: each one's layers, its first entry then the
        // entries merged over it in turn, read where they lie (a field's
        // value is the last layer's that sets it). When componentsInPlace,
        // data holds no "components"; componentsValue is set when the
        // winning "components" is not an array.
        bool componentsInPlace = false;
        std::vector<std::vector<const nlohmann::json*>> components;
        std::string componentsFile;
        const nlohmann::json* componentsValue = nullptr;
        // The prefab files read, outermost first: whoever keeps pointers
        // into them past this load keeps these too.
        std::vector<std::shared_ptr<const PrefabLibrary::Prefab>> prefabs;
    };
    // raw is an object as written in some file; parentChain is the include
    // path of the object it sits in. The result lives as long as the expander.
    // `expanded.links` must not be moved while `chain` is in use.
    void expand(const nlohmann::json& raw, const IncludeLink* parentChain, const std::string& where, Expanded& out);

    // The include path a piece tagged with `file` was read through, seen from
    // `from` (the path of the object holding it).
    static const IncludeLink* linkOf(const IncludeLink* from, const std::string& file);

    // What instances copied so far, carried between the expanders of one
    // load so that the bound holds for the whole of it.
    std::size_t copiedValues() const { return copiedValues_; }
    void setCopiedValues(std::size_t values) { copiedValues_ = values; }

private:
    std::string chainText(const IncludeLink* base, const std::vector<std::string>& names, const std::string& repeated) const;
    void charge(std::size_t values, const std::string& file, const std::string& where);
    static void mergeComponents(nlohmann::json& base, const nlohmann::json& extra, const std::string& overFile);
    static void mergeObject(nlohmann::json& base, const nlohmann::json& over, bool inPlace = false);
    void gatherChildren(const std::vector<const nlohmann::json*>& levels,
                        const std::vector<const OutlinedChildren*>& outlines, Expanded& out) const;
    void gatherComponents(const std::vector<const nlohmann::json*>& levels, Expanded& out) const;
    static void applyPatches(nlohmann::json& object, const std::string& where);

    PrefabLibrary& library_;
    std::string sceneFile_;
    std::deque<nlohmann::json> merged_;  // components point into these until fields are set
    std::size_t copiedValues_ = 0;
};

}  // namespace cs
