#pragma once
// The prefab and level files a scene includes, each read once per load and
// tagged with where its pieces came from.
#include <cstddef>
#include <filesystem>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace cs {

// Tags every object, component and patch entry in a file's data with the
// file's label ("$file"), so that a fault found after prefabs are merged is
// reported against the file that holds it. Keys starting with '$' belong to
// the loader: any found in the file are dropped first. data is a scene (its
// "objects") or one object (a prefab). Walks without recursion.
void markOrigin(nlohmann::json& data, const std::string& label, bool isScene);

// The number of JSON values in data, containers included.
std::size_t countValues(const nlohmann::json& data);

class PrefabLibrary {
public:
    struct Prefab {
        nlohmann::json data;     // one object, tagged by markOrigin
        std::string label;       // "assets/prefabs/cone.json"
        std::size_t values = 0;  // countValues(data)
    };

    explicit PrefabLibrary(std::filesystem::path assetDir);
    // The prefab "prefabs/cone" (or a level, "levels/mission/level01"). On
    // failure returns nullptr; error says what is wrong, and inFile tells
    // whether the prefab's own file is at fault (bad JSON, not one object)
    // rather than the name that asked for it.
    const Prefab* find(const std::string& name, std::string& error, bool& inFile);
    static std::string labelOf(const std::string& name) { return "assets/" + name + ".json"; }

private:
    std::filesystem::path assetDir_;
    std::map<std::string, Prefab> cache_;
};

}  // namespace cs
