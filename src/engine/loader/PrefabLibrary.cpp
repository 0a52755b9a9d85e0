#include "engine/loader/PrefabLibrary.h"

#include <vector>

#include "engine/loader/AssetJson.h"

namespace cs {

using nlohmann::json;

namespace {

void dropLoaderKeys(json& object) {
    for (auto it = object.begin(); it != object.end();) {
        if (!it.key().empty() && it.key().front() == '$')
            it = object.erase(it);
        else
            ++it;
    }
}

}  // namespace

void markOrigin(json& data, const std::string& label, bool isScene) {
    std::vector<json*> objects;
    if (!isScene) {
        objects.push_back(&data);
    } else if (data.is_object() && data.contains("objects") && data["objects"].is_array()) {
        for (auto& o : data["objects"]) objects.push_back(&o);
    }
    while (!objects.empty()) {
        json& o = *objects.back();
        objects.pop_back();
        if (!o.is_object()) continue;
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
        if (auto p = o.find("patch"); p != o.end() && p->is_object())
            for (auto& entry : *p) objects.push_back(&entry);
    }
}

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

const PrefabLibrary::Prefab* PrefabLibrary::find(const std::string& name, std::string& error, bool& inFile) {
    inFile = false;
    if (auto it = cache_.find(name); it != cache_.end()) return &it->second;
    if (name.empty() || name.find("..") != std::string::npos || name.front() == '/' || name.find('\\') != std::string::npos) {
        error = "bad prefab name '" + name + "'";
        return nullptr;
    }
    const auto path = assetDir_ / (name + ".json");
    std::string readError;
    auto data = readAssetJson(path, readError);
    if (!data) {
        // A missing file is the fault of the name; a broken one, its own.
        inFile = readError != "cannot open file";
        error = inFile ? readError : "prefab '" + name + "': " + readError;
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
    Prefab prefab;
    prefab.label = labelOf(name);
    markOrigin(*data, prefab.label, /*isScene=*/false);
    prefab.values = countValues(*data);
    prefab.data = std::move(*data);
    return &cache_.emplace(name, std::move(prefab)).first->second;
}

}  // namespace cs
