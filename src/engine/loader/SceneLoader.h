#pragma once
// Reads scene data (JSON under assets/scenes/, one file per scene) into
// scene objects. Nothing is woken here: a scene that fails to load leaves no
// trace, and the engine swaps a good one in whole.
//
// Format (all keys but "name" optional):
//   { "materials": { "Sky": {"shader": "sky", "color": [r,g,b,a], "texture": "...",
//                            "floats": {"_Rotation": 0}} },
//     "settings":  { "sky": "Sky", "ambientMode": "flat"|"gradient"|"skybox",
//                    "ambientColor": [r,g,b,a], "lightDirection": [x,y,z] },
//     "objects":   [ OBJECT, ... ] }
//   OBJECT = { "name": "Car", "tag": "Player", "active": true,
//              "position": [x,y,z], "rotation": [yaw-pitch-roll degrees as x,y,z] or [x,y,z,w],
//              "scale": [x,y,z] or s,
//              "components": [ {"type": "RigidBody", "enabled": true, "mass": 1200, ...} ],
//              "children": [ OBJECT, ... ],
//              "prefab": "prefabs/car_hatch",       (an OBJECT file under assets/, merged in)
//              "patch": { "Body/Wheel": { ...OBJECT keys merged into that child... } } }
// A prefab's keys are the base; the instance's keys override them, its
// components merge by type (fields override) or are added, its children are
// added after the prefab's. References to scene objects are paths from the
// scene root; inside a prefab "./Sub/Object" is relative to the prefab's
// root object and "." is the root itself.
// Nothing in a file can crash the loader: a prefab or level that includes
// itself (through its base or a child) is refused with the chain of files;
// values nest at most kMaxAssetJsonDepth deep and objects 512 levels; every
// error names the file that holds the fault (a prefab's, not only the
// scene's), the object path and the field.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/loader/PrefabLibrary.h"
#include "platform/Render.h"
#include "platform/SceneObject.h"

namespace cs {

class CheckRecord;
class SceneGraph;

// The scene-wide look, read and checked with the rest of the file.
struct SceneSettings {
    Material* sky = nullptr;  // one of the scene's materials
    std::optional<AmbientMode> ambientMode;
    std::optional<Vec4> ambientColor;
    std::optional<Vec3> lightDirection;
};

struct LoadedScene {
    std::vector<std::unique_ptr<SceneObject>> roots;
    std::vector<std::unique_ptr<Material>> materials;
    SceneSettings settings;
};

// Keep one loader for a run's loads: the prefab and level files it parsed
// are kept for the next load of the same scene (see PrefabLibrary). A hidden
// level is checked whole at load but made when first needed (SceneBuilder);
// a scene whose text and files are what an earlier check passed (in this
// run, or in one the check record remembers) is not checked again.
class SceneLoader {
public:
    // checkRecordFile: where verdicts are kept between runs; empty, they
    // last as long as the loader.
    SceneLoader(std::filesystem::path assetDir, SceneGraph& graph, std::filesystem::path checkRecordFile = {});
    ~SceneLoader();
    // Reads assets/scenes/<name>.json. On failure returns nothing and sets
    // error to "<file>: object '<path>', component '<type>', field '<name>': <what>".
    std::optional<LoadedScene> loadScene(const std::string& name, std::string& error);
    // The same from JSON text (tests); fileLabel names it in messages.
    std::optional<LoadedScene> loadFromText(const std::string& text, const std::string& fileLabel, std::string& error);
    // Whether hidden levels wait to be made until first needed (the
    // default); off, every object is made at load.
    void setDeferHidden(bool defer) { deferHidden_ = defer; }

private:
    struct Impl;
    std::optional<LoadedScene> build(nlohmann::json data, const std::string& fileLabel, const std::string& textDigest,
                                     std::string& error);
    // Whether a kept verdict covers the scene as it is now: the same text,
    // and every file the check read still the same.
    bool passedBefore(const std::string& fileLabel, const std::string& textDigest);
    // Points the waiting children of the loaded objects at the outlines
    // that replaced the files they were read from.
    static void keepInOutline(const std::vector<std::unique_ptr<SceneObject>>& roots,
                              const std::vector<PrefabLibrary::Outlined>& outlined);
    std::filesystem::path assetDir_;
    SceneGraph& graph_;
    std::shared_ptr<PrefabLibrary> library_;  // shared with children still to be made
    std::filesystem::path checkRecordFile_;
    std::unique_ptr<CheckRecord> record_;  // made at the first load: it names the build's component types
    bool deferHidden_ = true;
};

}  // namespace cs
