/*
 * Finds prefab files by name, parses or outlines them, and keeps the result across loads for as
 * long as the text's digest stays the same. beginLoad() clears the checked flags, so the first
 * request for a name in a load reads the disk and later ones answer from cache_. Text read by
 * digestOf() alone waits in digested_ until find() takes it over, which keeps one load on one
 * version of a file. parse() tries outline() when that is switched on and falls back to a whole
 * parse. After the load, endLoad() drops unchecked entries and outlineChecked() swaps large trees
 * for outlines.
 */
#include "engine/loader/PrefabLibrary.h"

#include <string_view>
#include <vector>

#include "engine/loader/AssetJson.h"
#include "engine/loader/CheckRecord.h"
#include "engine/loader/JsonSkim.h"
#include "engine/loader/OutlinedChildren.h"

namespace cs {

using nlohmann::json;

namespace {

void dropLoaderKeys(json& object) {
    // erase() returns the next member, so the loop advances by itself only when nothing was
    // removed; advancing after an erase as well would skip a key.
    for (auto it = object.begin(); it != object.end();) {
        if (!it.key().empty() && it.key().front() == '$')
            it = object.erase(it);
        else
            ++it;
    }
}

// Names stay inside the asset folder.
bool isValidName(const std::string& name) {
    // The empty test must come first, as front() needs a character. A leading '/' would make the
    // path join in readFile() discard assetDir_. ".." is refused anywhere, so "a..b" fails too.
    return !name.empty() && name.find("..") == std::string::npos && name.front() != '/' &&
           name.find('\\') == std::string::npos;
}

}  // namespace

void markOrigin(json& data, const std::string& label, bool isScene) {
    std::vector<json*> objects;
    if (!isScene) {
        objects.push_back(&data);
    } else if (data.is_object() && data.contains("objects") && data["objects"].is_array()) {
        // The scene's top object gets no tag, only what hangs below "objects"; without such an
        // array nothing is tagged.
        for (auto& o : data["objects"]) objects.push_back(&o);
    }
    while (!objects.empty()) {
        json& o = *objects.back();
        objects.pop_back();
        if (!o.is_object()) continue;
        // Dropping must come before tagging, or it would erase the new "$file" as well.
        dropLoaderKeys(o);
        o["$file"] = label;
        if (auto c = o.find("components"); c != o.end() && c->is_array()) {
            for (auto& component : *c) {
                if (!component.is_object()) continue;
                dropLoaderKeys(component);
                component["$file"] = label;
            }
        }
        if (auto ch = o.find("children"); ch != o.end() && ch->is_array())
            for (auto& child : *ch) objects.push_back(&child);
        // The patch object only maps keys to entries, so its values are walked and tagged but it
        // gets no tag itself.
        if (auto p = o.find("patch"); p != o.end() && p->is_object())
            for (auto& entry : *p) objects.push_back(&entry);
    }
}

// Keys are not counted: {"a":[1,2]} gives 4, for the object, the array and two numbers.
std::size_t countValues(const json& data) {
    std::size_t count = 0;
    std::vector<const json*> open{&data};
    while (!open.empty()) {
        const json& v = *open.back();
        open.pop_back();
        ++count;
        if (v.is_structured())
            for (const auto& item : v) open.push_back(&item);
    }
    return count;
}

PrefabLibrary::PrefabLibrary(std::filesystem::path assetDir) : assetDir_(std::move(assetDir)) {}

void PrefabLibrary::beginLoad() {
    digested_.clear();
    for (auto& [name, kept] : cache_) kept.checked = kept.askedInCheck = kept.askedOutside = false;
}

void PrefabLibrary::endLoad() {
    digested_.clear();
    // Only the library's share goes; whoever still holds a pointer keeps the tree alive.
    std::erase_if(cache_, [](const auto& entry) { return !entry.second.checked; });
}

std::optional<PrefabLibrary::Read> PrefabLibrary::readFile(const std::string& name, std::string& error) const {
    auto text = readAssetText(assetDir_ / (name + ".json"), error);
    if (!text) return std::nullopt;
    Read read{std::move(*text), {}};
    read.digest = textDigest(read.text);
    return read;
}

std::shared_ptr<const PrefabLibrary::Prefab> PrefabLibrary::find(const std::string& name, std::string& error, bool& inFile) {
    inFile = false;
    const auto it = cache_.find(name);
    // Checked means the text was already compared or parsed in this load, so the disk is left
    // alone.
    if (it != cache_.end() && it->second.checked) return asked(it->second);
    if (!isValidName(name)) {
        error = "bad prefab name '" + name + "'";
        return nullptr;
    }
    std::optional<Read> read;
    // The text digestOf() read is used up here, so what gets parsed is what was digested.
    if (auto d = digested_.find(name); d != digested_.end()) {
        read = std::move(d->second);
        digested_.erase(d);
    } else {
        std::string readError;
        read = readFile(name, readError);
        if (!read) {
            if (it != cache_.end()) cache_.erase(it);
            // A missing file is the fault of the name; a folder in its place, its own.
            inFile = readError != "cannot open file";
            error = inFile ? readError : "prefab '" + name + "': " + readError;
            return nullptr;
        }
    }
    // Same text as at an earlier load: the fresh copy is dropped and the existing tree serves
    // again, at the same address.
    if (it != cache_.end() && it->second.prefab->digest == read->digest) {
        it->second.checked = true;
        return asked(it->second);
    }
    return parse(name, std::move(read->text), std::move(read->digest), error, inFile);
}

// Both marks may be set in one load; outlineChecked() forgets an entry only when the check's mark
// stands alone.
std::shared_ptr<const PrefabLibrary::Prefab> PrefabLibrary::asked(Kept& kept) {
    (checking_ > 0 ? kept.askedInCheck : kept.askedOutside) = true;
    return kept.prefab;
}

// This does not go through asked(), so a file that was only digested carries neither mark and
// outlineChecked() does not forget it.
std::string PrefabLibrary::digestOf(const std::string& name) {
    if (const auto it = cache_.find(name); it != cache_.end() && it->second.checked) return it->second.prefab->digest;
    if (const auto d = digested_.find(name); d != digested_.end()) return d->second.digest;
    if (!isValidName(name)) return {};
    std::string error;
    auto read = readFile(name, error);
    if (!read) return {};
    std::string digest = read->digest;
    // Unchanged since it was parsed: kept for this load, as find() would.
    if (const auto it = cache_.find(name); it != cache_.end() && it->second.prefab->digest == digest)
        it->second.checked = true;
    else
        digested_.emplace(name, std::move(*read));
    return digest;
}

namespace {
// Smaller files cannot hold a large file's values.
constexpr std::size_t kOutlineFromBytes = 2 * kLargeFileValues;
}  // namespace

// text is moved from only in the last step, after every return of nullptr, so the caller can still
// parse it whole when this declines.
std::shared_ptr<PrefabLibrary::Prefab> PrefabLibrary::outline(const std::string& name, std::string& text) const {
    if (text.size() < kOutlineFromBytes) return nullptr;
    const auto members = skimObject(text, "children");
    if (!members) return nullptr;
    // Starts at 1 for the object itself, which is not among its members.
    std::size_t values = 1;
    const SkimmedMember* children = nullptr;
    for (const SkimmedMember& m : *members) {
        values += m.value.values;
        if (m.key == "children") children = &m;  // the last one, as a parse keeps
    }
    if (values < kLargeFileValues || !children || !children->elements) return nullptr;
    auto prefab = std::make_shared<Prefab>();
    prefab->data = json::object();
    for (const SkimmedMember& m : *members) {
        // A generator's note describes the file, as in a whole parse.
        if (m.key == "children" || m.key == "generated") continue;
        std::string error;
        auto value = parseAssetJson(std::string_view(text).substr(m.value.begin, m.value.end - m.value.begin), error);
        // The local error is dropped on purpose of the fallback: parse() then reads the whole text
        // and reports its own.
        if (!value) return nullptr;
        // Assigning lets the last of repeated keys win, as for "children" above.
        prefab->data[m.key] = std::move(*value);
    }
    prefab->label = labelOf(name);
    markOrigin(prefab->data, prefab->label, /*isScene=*/false);
    prefab->values = values;
    prefab->outline = std::make_shared<OutlinedChildren>(prefab->label, std::move(text), *children->elements);
    return prefab;
}

std::shared_ptr<const PrefabLibrary::Prefab> PrefabLibrary::parse(const std::string& name, std::string text,
                                                                  std::string digest, std::string& error, bool& inFile) {
    // The old entry must go first: emplace() below would leave an existing one in place and
    // discard the new parse.
    cache_.erase(name);
    std::shared_ptr<Prefab> prefab = outlineLarge_ ? outline(name, text) : nullptr;
    Kept kept;
    if (!prefab) {
        std::string parseError;
        auto data = parseAssetJson(text, parseError);
        if (!data) {
            inFile = true;  // a broken file is its own fault
            error = parseError;
            return nullptr;
        }
        if (!data->is_object()) {
            inFile = true;
            error = "a prefab must be one object";
            return nullptr;
        }
        // A generator's note describes the file, not the object: it must not
        // merge into every instance.
        data->erase("generated");
        prefab = std::make_shared<Prefab>();
        prefab->label = labelOf(name);
        markOrigin(*data, prefab->label, /*isScene=*/false);
        // Counted after tagging, so each "$file" text counts too: {"name":"a"} comes to 3, where
        // an outline would count 2.
        prefab->values = countValues(*data);
        prefab->data = std::move(*data);
        // Because of the tags in that count, outline() may still decline this text later; the
        // entry then stays whole.
        if (keepTextForOutline_ && prefab->values >= kLargeFileValues && text.size() >= kOutlineFromBytes)
            kept.wholeText = std::move(text);
    }
    prefab->digest = std::move(digest);
    kept.prefab = std::move(prefab);
    kept.checked = true;
    return asked(cache_.emplace(name, std::move(kept)).first->second);
}

std::vector<PrefabLibrary::Outlined> PrefabLibrary::outlineChecked() {
    std::vector<Outlined> replaced;
    for (auto it = cache_.begin(); it != cache_.end();) {
        Kept& kept = it->second;
        // These entries are not reported in the returned list, which holds only trees replaced by
        // an outline.
        if (kept.askedInCheck && !kept.askedOutside) {
            it = cache_.erase(it);
            continue;
        }
        if (!kept.wholeText.empty()) {
            std::string text = std::move(kept.wholeText);
            // A moved-from string has no promised content, and emptiness is what the test above
            // relies on.
            kept.wholeText = {};
            // Text the skim cannot follow stays parsed whole, as it would
            // be read on a later start.
            if (std::shared_ptr<Prefab> outlined = outline(it->first, text)) {
                // outline() leaves the digest empty; without this copy the next load would see a
                // changed file and parse it again.
                outlined->digest = kept.prefab->digest;
                replaced.push_back({kept.prefab, outlined});
                kept.prefab = std::move(outlined);
            }
        }
        ++it;
    }
    return replaced;
}

// A file that was digested but is still waiting in digested_ is not listed until find() parses it.
std::map<std::string, std::string> PrefabLibrary::filesRead() const {
    std::map<std::string, std::string> files;
    for (const auto& [name, kept] : cache_)
        if (kept.checked) files.emplace(name, kept.prefab->digest);
    return files;
}

}  // namespace cs
