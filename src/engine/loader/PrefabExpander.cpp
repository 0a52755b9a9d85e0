/*
 * Turns an object that names a prefab or carries patches into the data to build from. expand
 * follows the prefab chain from the instance to its innermost base, then lays each level over the
 * one beneath, so the instance wins. Without a patch, children and components stay where they lie
 * and out only points at them; with one, everything is merged into a copy and the patches are
 * applied last. The keys $file and $from travel with the data and tell which file an error should
 * name.
 */
#include "engine/loader/PrefabExpander.h"

#include <algorithm>

#include "engine/loader/OutlinedChildren.h"

namespace cs {

using nlohmann::json;

namespace {

// What all prefab instances of one scene may copy together: the real game
// copies a few tens of thousands of values.
constexpr std::size_t kMaxCopiedValues = 4'000'000;

// Merges skip these keys, so the base keeps its own $file and $from instead of taking the
// overlay's.
bool isLoaderKey(const std::string& key) { return !key.empty() && key.front() == '$'; }

// Keeps $from down to keys whose file differs from the base's $file. With a base from a.json, an
// override from b.json is noted; a later one from a.json erases the note, since the $file fallback
// is right again. A base without $file gets no note.
void noteOverride(json& base, const std::string& key, const std::string& overFile) {
    if (overFile == originOf(base, overFile)) {
        if (auto from = base.find("$from"); from != base.end()) from->erase(key);
        return;
    }
    base["$from"][key] = overFile;
}

// Walks one name per level: for "Body/Arm" the slash at 4 gives "Body", then start 5 gives "Arm".
// Of children with equal names the first is taken, and a step without a match gives null. The
// pointer holds only until a children array on the way changes.
json* childByPath(json& object, const std::string& path) {
    json* current = &object;
    std::size_t start = 0;
    while (start <= path.size()) {
        const auto slash = path.find('/', start);
        const std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        auto children = current->find("children");
        if (children == current->end() || !children->is_array()) return nullptr;
        json* next = nullptr;
        for (auto& ch : *children) {
            const auto name = ch.is_object() ? ch.find("name") : ch.end();
            if (ch.is_object() && name != ch.end() && name->is_string() && name->get_ref<const std::string&>() == part) {
                next = &ch;
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return current;
}

}  // namespace

void failLoad(const std::string& file, const std::string& where, const std::string& what) {
    throw LoadError{file + ": " + (where.empty() ? "" : where + ": ") + what};
}

// The result refers into data or to the fallback itself, so both must outlive its use.
const std::string& originOf(const json& data, const std::string& fallback) {
    if (!data.is_object()) return fallback;
    const auto it = data.find("$file");
    return it != data.end() && it->is_string() ? it->get_ref<const std::string&>() : fallback;
}

// A note in $from beats the object's $file, because an override may have brought this one key from
// another file.
const std::string& originOfKey(const json& data, const std::string& key, const std::string& fallback) {
    if (data.is_object()) {
        if (const auto from = data.find("$from"); from != data.end() && from->is_object()) {
            const auto it = from->find(key);
            if (it != from->end() && it->is_string()) return it->get_ref<const std::string&>();
        }
    }
    return originOf(data, fallback);
}

PrefabExpander::PrefabExpander(PrefabLibrary& library, std::string sceneFile)
    : library_(library), sceneFile_(std::move(sceneFile)) {}

const IncludeLink* PrefabExpander::linkOf(const IncludeLink* from, const std::string& file) {
    for (const IncludeLink* l = from; l; l = l->up)
        if (l->label == file) return l;
    return nullptr;  // read from the scene itself
}

// Links run innermost first, so they are reversed; names is already outermost first. A loop reads
// like scene -> a -> b -> a.
std::string PrefabExpander::chainText(const IncludeLink* base, const std::vector<std::string>& names,
                                      const std::string& repeated) const {
    std::vector<std::string> labels;
    for (const IncludeLink* l = base; l; l = l->up) labels.push_back(l->label);
    std::reverse(labels.begin(), labels.end());
    std::string text = sceneFile_;
    for (const auto& l : labels) text += " -> " + l;
    for (const auto& n : names) text += " -> " + PrefabLibrary::labelOf(n);
    return text + " -> " + PrefabLibrary::labelOf(repeated);
}

// The total grows over the expander's whole life, not per object, and each use of a prefab counts
// its full size again, even when its lists are read in place.
void PrefabExpander::charge(std::size_t values, const std::string& file, const std::string& where) {
    copiedValues_ += values;
    if (copiedValues_ > kMaxCopiedValues)
        failLoad(file, where, "prefab instances copy more than " + std::to_string(kMaxCopiedValues) +
                                  " values (prefabs multiply without end?)");
}

// out may be reused, so every field is reset first. Its pointers lead into raw, the prefabs it
// holds and merged_, so raw and this expander must outlive its use. An object with neither prefab
// nor patch is passed through as it is, with both in-place flags false.
void PrefabExpander::expand(const json& raw, const IncludeLink* parentChain, const std::string& where, Expanded& out) {
    out.links.clear();
    out.childrenInPlace = false;
    out.children.clear();
    out.outlined = nullptr;
    out.componentsInPlace = false;
    out.components.clear();
    out.componentsValue = nullptr;
    out.prefabs.clear();
    out.data = &raw;
    // Names resolve from the file the object was written in, which may lie further up than the
    // innermost link; null stands for the scene.
    out.chain = linkOf(parentChain, originOf(raw, sceneFile_));
    if (!raw.contains("prefab") && !raw.contains("patch")) return;

    // The base chain, outermost first: the instance, its prefab, that
    // prefab's own base...
    const IncludeLink* const base = out.chain;
    std::vector<const json*> levels{&raw};
    std::vector<const OutlinedChildren*> outlines{nullptr};
    std::vector<std::string> names;
    for (const json* level = &raw; level->contains("prefab");) {
        const std::string& file = originOfKey(*level, "prefab", sceneFile_);
        const json& value = (*level)["prefab"];
        if (!value.is_string()) failLoad(file, where, "field 'prefab': expected a prefab name");
        const std::string& name = value.get_ref<const std::string&>();
        // Looks both in the chain being followed and in the includes around this object, so a
        // prefab that has itself as a descendant is caught as well as one that is its own base.
        const bool repeats = std::find(names.begin(), names.end(), name) != names.end() ||
                             linkOf(base, PrefabLibrary::labelOf(name)) != nullptr;
        if (repeats) failLoad(file, where, "prefab '" + name + "' includes itself: " + chainText(base, names, name));
        std::string error;
        bool inFile = false;
        std::shared_ptr<const PrefabLibrary::Prefab> prefab = library_.find(name, error, inFile);
        if (!prefab) {
            // With inFile set the error is blamed on the prefab's file and the includer is only
            // mentioned; otherwise the file that named the prefab is blamed.
            if (inFile) failLoad(PrefabLibrary::labelOf(name), "", error + " (included by " + file + ", " + where + ")");
            failLoad(file, where, error);
        }
        charge(prefab->values, file, where);
        names.push_back(name);
        levels.push_back(&prefab->data);
        outlines.push_back(prefab->outline.get());
        level = &prefab->data;
        // Holding the prefab keeps the raw pointers just put into levels and outlines valid.
        out.prefabs.push_back(std::move(prefab));
    }
    // Each link points at the one before it, so the vector must not reallocate while it is filled.
    // For names a, b: a's up is base, b's up is a, and the chain starts at b.
    out.links.reserve(names.size());
    for (std::size_t i = 0; i < names.size(); ++i)
        out.links.push_back({names[i], PrefabLibrary::labelOf(names[i]), i == 0 ? base : &out.links[i - 1]});
    if (!out.links.empty()) out.chain = &out.links.back();

    // A patch edits children of the merged object, so only then are they copied.
    const bool patched = std::any_of(levels.begin(), levels.end(), [](const json* level) { return level->contains("patch"); });
    json data;
    if (patched) {
        // A patch may reach into any child: files read in outline are made whole.
        for (std::size_t i = 1; i < levels.size(); ++i) {
            if (!outlines[i]) continue;
            // levels keeps a pointer to this copy, so later additions to merged_ must not move it.
            json& whole = merged_.emplace_back(*levels[i]);
            whole["children"] = outlines[i]->all();
            levels[i] = &whole;
        }
        data = *levels.back();
    } else {
        data = json::object();
        for (auto it = levels.back()->begin(); it != levels.back()->end(); ++it)
            if (it.key() != "children" && it.key() != "components") data[it.key()] = it.value();
        gatherChildren(levels, outlines, out);
        gatherComponents(levels, out);
    }
    // The innermost level is already in data, so merging starts one above it and ends with the
    // instance. For {raw, a, b}, a goes over b, then raw over both.
    for (std::size_t i = levels.size() - 1; i-- > 0;) mergeObject(data, *levels[i], !patched);
    if (raw.contains("prefab")) data["$prefab"] = raw["prefab"];
    // Comes after all merges, so patches from any level can reach children that any other level
    // added.
    applyPatches(data, where);
    merged_.push_back(std::move(data));
    out.data = &merged_.back();
}

namespace {
// Whether `base` is a component of the type `c` names (c has a "type"): an
// entry over such a one merges into it rather than adding another.
bool sameType(const json& base, const json& c) {
    return base.is_object() && base.contains("type") && base["type"] == c["type"];
}
}  // namespace

// The children a merge would have made, as the arrays that hold them: an
// array over an array is appended, anything else replaces what was there.
void PrefabExpander::gatherChildren(const std::vector<const json*>& levels, const std::vector<const OutlinedChildren*>& outlines,
                                    Expanded& out) const {
    // Goes from the innermost base outwards, so inherited children come first: [b1, b2] in the
    // base and [a1] in the instance give b1, b2, a1. A null entry in out.children stands for the
    // list in out.outlined, which is why there can be only one.
    out.childrenInPlace = true;
    const auto isArray = [](const json* list) { return !list || list->is_array(); };
    for (std::size_t i = levels.size(); i-- > 0;) {
        const json& level = *levels[i];
        const OutlinedChildren* outline = outlines[i];
        const auto it = level.find("children");
        if (!outline && it == level.end()) continue;
        // Checking the front is enough: a value that is not an array is always alone in the list,
        // as the next level replaces it.
        const bool appends = !out.children.empty() && isArray(out.children.front()) && (outline || it->is_array());
        if (!appends) {
            out.children.clear();
            out.outlined = nullptr;
            out.childrenFile = originOf(level, sceneFile_);
        }
        if (!outline) {
            out.children.push_back(&*it);
        } else if (!out.outlined) {
            out.outlined = outline;
            out.children.push_back(nullptr);
        } else {
            out.children.push_back(&outline->all());  // a second outlined list is read whole
        }
    }
}

// Keys are laid over the first base component of the same type, and keys the overlay leaves out
// keep their base value. An entry without a type or a match is added, and a later entry of that
// type in extra then merges into it.
void PrefabExpander::mergeComponents(json& base, const json& extra, const std::string& overFile) {
    for (const auto& c : extra) {
        const std::string& file = originOf(c, overFile);
        json* target = nullptr;
        if (c.is_object() && c.contains("type")) {
            for (auto& b : base)
                if (sameType(b, c)) {
                    target = &b;
                    break;
                }
        }
        if (!target) {
            base.push_back(c);
            continue;
        }
        for (auto it = c.begin(); it != c.end(); ++it) {
            if (isLoaderKey(it.key())) continue;
            (*target)[it.key()] = it.value();
            noteOverride(*target, it.key(), file);
        }
    }
}

// The components a merge would have made, as layers read in place: an
// array over an array merges by type (or adds), anything else replaces.
void PrefabExpander::gatherComponents(const std::vector<const json*>& levels, Expanded& out) const {
    // Each entry of out.components is one component as a stack of layers, base first. A base [A]
    // under an instance [A, B] gives {base A, instance A} and {instance B}.
    out.componentsInPlace = true;
    bool isArray = false;
    for (std::size_t i = levels.size(); i-- > 0;) {
        const json& level = *levels[i];
        const auto it = level.find("components");
        if (it == level.end()) continue;
        const std::string& overFile = originOf(level, sceneFile_);
        if (!isArray || !it->is_array()) {
            out.components.clear();
            out.componentsFile = overFile;
            out.componentsValue = it->is_array() ? nullptr : &*it;
            isArray = it->is_array();
            // Entries of the starting list are not matched with each other, so two of one type
            // stay two components, as they would in a merged copy.
            if (isArray)
                for (const auto& c : *it) out.components.push_back({&c});
            continue;
        }
        for (const auto& c : *it) {
            std::vector<const json*>* target = nullptr;
            if (c.is_object() && c.contains("type")) {
                for (auto& layers : out.components) {
                    if (sameType(*layers.front(), c)) {
                        target = &layers;
                        break;
                    }
                }
            }
            if (target)
                target->push_back(&c);
            else
                out.components.push_back({&c});
        }
    }
}

// Merges the keys of an instance (or a patch) over a base object; inPlace:
// its children and components are read where they lie, not merged here.
void PrefabExpander::mergeObject(json& base, const json& over, bool inPlace) {
    // Copied rather than bound by reference, because the fallback is a temporary that ends with
    // this statement.
    const std::string overFile = originOf(over, "");
    for (auto it = over.begin(); it != over.end(); ++it) {
        const std::string& key = it.key();
        // The prefab key has been followed by expand already, so a patch cannot change which
        // prefab a child uses.
        if (key == "prefab" || isLoaderKey(key) || (inPlace && (key == "children" || key == "components"))) continue;
        const bool has = base.contains(key);
        if (key == "components" && has && it->is_array() && base[key].is_array()) {
            mergeComponents(base["components"], *it, overFile);
        } else if (key == "children" && has && it->is_array() && base[key].is_array()) {
            for (const auto& ch : *it) base["children"].push_back(ch);
        } else if (key == "patch" && has && it->is_object() && base[key].is_object()) {
            // Patches combine by path, and an outer entry replaces an inner one whole: {x: 1}
            // under {y: 2} for the same path leaves only y.
            for (auto p = it->begin(); p != it->end(); ++p) base["patch"][p.key()] = p.value();
        } else {
            // Any other value is replaced whole, nested objects included, as is a list when either
            // side is not an array.
            base[key] = *it;
            noteOverride(base, key, overFile);
        }
    }
}

void PrefabExpander::applyPatches(json& object, const std::string& where) {
    if (!object.contains("patch")) return;
    const std::string& file = originOfKey(object, "patch", "");
    // A copy, since the erase below destroys the original. The key goes so that the finished
    // object shows no patch left to apply.
    const json patches = object["patch"];
    object.erase("patch");
    if (!patches.is_object()) failLoad(file, where, "field 'patch': expected an object of child paths");
    // Keys come in sorted order, so "Arm" is applied before "Arm/Hand" and the second can reach a
    // child the first added. Each path is looked up afresh, because a merge may move the children.
    for (auto it = patches.begin(); it != patches.end(); ++it) {
        const std::string& entryFile = originOf(it.value(), file);
        if (!it.value().is_object()) failLoad(entryFile, where, "patch '" + it.key() + "': expected an object");
        json* target = childByPath(object, it.key());
        if (!target) failLoad(entryFile, where, "patch: no child '" + it.key() + "'");
        // A patch inside this entry is not applied here; it stays on the child for an expand of
        // that child.
        mergeObject(*target, it.value());
    }
}

}  // namespace cs
