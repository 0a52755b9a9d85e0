#include "engine/loader/SceneLoader.h"

#include <algorithm>

#include "engine/loader/AssetJson.h"
#include "engine/loader/PrefabExpander.h"
#include "engine/loader/PrefabLibrary.h"
#include "engine/scene/SceneGraph.h"
#include "platform/Component.h"
#include "platform/ComponentRegistry.h"
#include "platform/Fields.h"
#include "platform/Math.h"

namespace cs {

using nlohmann::json;

namespace {

const std::vector<std::string> kObjectKeys = {"name", "tag", "active", "position", "rotation", "scale",
                                              "components", "children", "prefab", "patch", "comment"};

// Written by tools/generate.py at the top of each file it makes; accepted
// only there, at the root of a scene or prefab file.
constexpr const char* kGeneratedKey = "generated";

// The object builder recurses once per level of the tree; deeper input is
// refused before it could reach the stack's end. Far beyond any real scene.
constexpr int kMaxObjectDepth = 512;
// Objects in one scene, prefab instances counted whole: the game has a few
// thousand; more means a file that multiplies itself.
constexpr std::size_t kMaxObjects = 100'000;

// A component's fields before they are applied: kept until every object of
// the scene exists, so references may point forwards.
struct PendingComponent {
    Component* component;
    const json* data;  // points into the scene's JSON or a kept merged copy
    std::string objectPath;
    std::string file;
    SceneObject* prefabRoot;
};

std::string nameOf(const json& raw) {
    const auto it = raw.is_object() ? raw.find("name") : raw.end();
    return raw.is_object() && it != raw.end() && it->is_string() ? it->get<std::string>() : "?";
}

}  // namespace

struct SceneLoader::Impl : FieldContext {
    SceneGraph& graph;
    std::string sceneFile;
    PrefabLibrary& library;
    PrefabExpander expander;
    std::vector<std::unique_ptr<SceneObject>> roots;
    std::vector<std::unique_ptr<Material>> materials;
    std::vector<PendingComponent> pending;
    SceneObject* currentPrefabRoot = nullptr;
    std::size_t objectCount = 0;

    Impl(PrefabLibrary& lib, SceneGraph& g, std::string file)
        : graph(g), sceneFile(file), library(lib), expander(library, std::move(file)) {}

    [[noreturn]] static void fail(const std::string& file, const std::string& where, const std::string& what) {
        failLoad(file, where, what);
    }

    // ---- objects ------------------------------------------------------

    static Vec3 readVec3(const json& j, const std::string& file, const std::string& where, const char* key) {
        Vec3 v;
        if (!detail::readFloats(j, &v[0], 3)) fail(file, where, std::string("field '") + key + "': expected [x,y,z] numbers");
        return v;
    }

    void applyTransform(SceneObject& o, const json& data, const std::string& where) const {
        if (data.contains("position"))
            o.setLocalPosition(readVec3(data["position"], originOfKey(data, "position", sceneFile), where, "position"));
        if (data.contains("rotation")) {
            const json& r = data["rotation"];
            const std::string& file = originOfKey(data, "rotation", sceneFile);
            Vec4 q;
            if (r.is_array() && r.size() == 4) {
                if (!detail::readFloats(r, &q[0], 4)) fail(file, where, "field 'rotation': expected [x,y,z,w] numbers");
                o.setLocalRotation(Quat(q[3], q[0], q[1], q[2]));
            } else {
                o.setLocalRotation(eulerDegrees(readVec3(r, file, where, "rotation")));
            }
        }
        if (data.contains("scale")) {
            const json& s = data["scale"];
            const std::string& file = originOfKey(data, "scale", sceneFile);
            float uniform = 1.0f;
            if (s.is_number() && !detail::readFloat(s, uniform)) fail(file, where, "field 'scale': number out of range");
            o.setLocalScale(s.is_number() ? Vec3(uniform) : readVec3(s, file, where, "scale"));
        }
    }

    void build(SceneObject& o, const json& data, const PrefabExpander::Expanded& expanded, const std::string& path,
               int depth) {
        const IncludeLink* const chain = expanded.chain;
        const std::string where = "object '" + path + "'";
        for (auto it = data.begin(); it != data.end(); ++it) {
            if (it.key().empty() || it.key().front() == '$') continue;
            if (std::find(kObjectKeys.begin(), kObjectKeys.end(), it.key()) == kObjectKeys.end())
                fail(originOfKey(data, it.key(), sceneFile), where, "unknown key '" + it.key() + "'");
        }
        if (data.contains("tag")) {
            if (!data["tag"].is_string()) fail(originOfKey(data, "tag", sceneFile), where, "field 'tag': expected a text");
            o.setTag(data["tag"].get<std::string>());
        }
        if (data.contains("active")) {
            if (!data["active"].is_boolean())
                fail(originOfKey(data, "active", sceneFile), where, "field 'active': expected a boolean");
            o.setActive(data["active"].get<bool>());
        }
        applyTransform(o, data, where);
        if (data.contains("components")) {
            const std::string& file = originOfKey(data, "components", sceneFile);
            if (!data["components"].is_array()) fail(file, where, "field 'components': expected an array");
            for (const auto& c : data["components"]) addComponent(o, c, originOf(c, file), path);
        }
        if (expanded.childrenInPlace) {
            for (const json* list : expanded.children) buildChildren(o, *list, expanded.childrenFile, path, chain, depth);
        } else if (data.contains("children")) {
            buildChildren(o, data["children"], originOfKey(data, "children", sceneFile), path, chain, depth);
        }
    }

    void buildChildren(SceneObject& o, const json& children, const std::string& file, const std::string& path,
                       const IncludeLink* chain, int depth) {
        if (!children.is_array()) fail(file, "object '" + path + "'", "field 'children': expected an array");
        for (const auto& ch : children) buildChild(o, ch, originOf(ch, file), path, chain, depth + 1);
    }

    void countObject(const std::string& file, const std::string& where) {
        if (++objectCount > kMaxObjects)
            fail(file, where, "the scene has more than " + std::to_string(kMaxObjects) + " objects");
    }

    void buildChild(SceneObject& parent, const json& raw, const std::string& file, const std::string& parentPath,
                    const IncludeLink* parentChain, int depth) {
        if (!raw.is_object()) fail(file, "object '" + parentPath + "'", "a child must be an object");
        const std::string path = parentPath + "/" + nameOf(raw);
        const std::string where = "object '" + path + "'";
        if (depth > kMaxObjectDepth)
            fail(file, where, "objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels");
        countObject(file, where);
        PrefabExpander::Expanded expanded;
        expander.expand(raw, parentChain, where, expanded);
        const json& data = *expanded.data;
        if (!data.contains("name") || !data["name"].is_string())
            fail(originOfKey(data, "name", file), "object '" + parentPath + "/?'", "every object needs a \"name\"");
        SceneObject& child = parent.addChild(data["name"].get<std::string>());
        buildWithPrefabRoot(child, data, expanded, parentPath + "/" + child.name(), depth);
    }

    void buildWithPrefabRoot(SceneObject& o, const json& data, const PrefabExpander::Expanded& expanded,
                             const std::string& path, int depth) {
        SceneObject* saved = currentPrefabRoot;
        if (data.contains("$prefab")) currentPrefabRoot = &o;
        build(o, data, expanded, path, depth);
        currentPrefabRoot = saved;
    }

    void buildRoot(const json& raw) {
        if (!raw.is_object()) fail(sceneFile, "", "every entry of \"objects\" must be an object");
        const std::string where = "object '" + nameOf(raw) + "'";
        countObject(sceneFile, where);
        PrefabExpander::Expanded expanded;
        expander.expand(raw, nullptr, where, expanded);
        const json& data = *expanded.data;
        if (!data.contains("name") || !data["name"].is_string())
            fail(originOfKey(data, "name", sceneFile), "", "every object needs a \"name\"");
        auto root = std::make_unique<SceneObject>(graph, data["name"].get<std::string>());
        SceneObject& ref = *root;
        roots.push_back(std::move(root));
        buildWithPrefabRoot(ref, data, expanded, ref.name(), 1);
    }

    void addComponent(SceneObject& o, const json& c, const std::string& file, const std::string& path) {
        const std::string where = "object '" + path + "'";
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
            fail(file, where, "a component needs a \"type\"");
        const std::string type = c["type"].get<std::string>();
        auto component = ComponentRegistry::process().create(type);
        if (!component) fail(file, where, "unknown component '" + type + "'");
        Component* raw = component.get();
        raw->bind(o, type);
        if (c.contains("enabled")) {
            if (!c["enabled"].is_boolean())
                fail(originOfKey(c, "enabled", file), where + ", component '" + type + "'", "field 'enabled': expected a boolean");
            raw->setEnabled(c["enabled"].get<bool>());
        }
        o.attach(std::move(component), /*wake=*/false);
        pending.push_back({raw, &c, path, file, currentPrefabRoot});
    }

    // ---- fields -------------------------------------------------------

    SceneObject* resolveRoot = nullptr;

    SceneObject* findInNewScene(const std::string& path) const {
        const auto slash = path.find('/');
        const std::string head = path.substr(0, slash);
        for (const auto& r : roots) {
            if (r->name() != head) continue;
            if (slash == std::string::npos) return r.get();
            return r->findChild(path.substr(slash + 1));
        }
        return graph.find(path);  // survivors of earlier scenes
    }

    SceneObject* resolveObject(const std::string& path, std::string& error) override {
        SceneObject* found = nullptr;
        if (path == ".") {
            found = resolveRoot;
        } else if (path.rfind("./", 0) == 0) {
            found = resolveRoot ? resolveRoot->findChild(path.substr(2)) : nullptr;
            if (!resolveRoot) {
                error = "'" + path + "' is relative, but the object is not inside a prefab";
                return nullptr;
            }
        } else {
            found = findInNewScene(path);
        }
        if (!found) error = "no object at '" + path + "'";
        return found;
    }

    Material* resolveMaterial(const std::string& name, std::string& error) override {
        for (const auto& m : materials)
            if (m->name() == name) return m.get();
        error = "no material named '" + name + "'";
        return nullptr;
    }

    void applyFields() {
        for (const auto& p : pending) {
            const std::string where = "object '" + p.objectPath + "', component '" + p.component->typeName() + "'";
            resolveRoot = p.prefabRoot;
            for (auto it = p.data->begin(); it != p.data->end(); ++it) {
                const std::string& key = it.key();
                if (key == "type" || key == "enabled" || key == "comment" || key.front() == '$') continue;
                const std::string& file = originOfKey(*p.data, key, p.file);
                const FieldInfo* field = p.component->fields().findField(key);
                if (!field) fail(file, where, "unknown field '" + key + "'");
                std::string error = field->set(it.value(), *this);
                if (!error.empty()) fail(file, where + ", field '" + key + "'", error);
            }
            p.component->dropFields();
        }
    }

    // ---- materials and settings ----------------------------------------

    void readMaterials(const json& data, const std::string& file) {
        if (!data.contains("materials")) return;
        if (!data["materials"].is_object()) fail(file, "", "\"materials\" must be an object of named materials");
        for (auto it = data["materials"].begin(); it != data["materials"].end(); ++it) {
            const std::string where = "material '" + it.key() + "'";
            const json& m = it.value();
            if (!m.is_object()) fail(file, where, "expected an object");
            if (m.contains("shader") && !m["shader"].is_string()) fail(file, where + ", field 'shader'", "expected a text");
            auto mat = std::make_unique<Material>(it.key(), m.value("shader", std::string("lit")));
            if (m.contains("color")) {
                Vec4 c{1.0f};
                if (!readNumbers(m["color"], &c[0], 3, 4)) fail(file, where + ", field 'color'", "expected [r,g,b] or [r,g,b,a]");
                mat->color = c;
            }
            if (m.contains("texture")) {
                if (!m["texture"].is_string()) fail(file, where + ", field 'texture'", "expected a text");
                mat->texture = m["texture"].get<std::string>();
            }
            if (m.contains("floats")) {
                if (!m["floats"].is_object()) fail(file, where + ", field 'floats'", "expected an object of numbers");
                for (auto f = m["floats"].begin(); f != m["floats"].end(); ++f) {
                    float v = 0.0f;
                    if (!detail::readFloat(*f, v)) fail(file, where + ", field 'floats', '" + f.key() + "'", "expected a number");
                    mat->setFloat(f.key(), v);
                }
            }
            materials.push_back(std::move(mat));
        }
    }

    static bool readNumbers(const json& j, float* out, std::size_t least, std::size_t most) {
        if (!j.is_array() || j.size() < least || j.size() > most) return false;
        for (std::size_t i = 0; i < j.size(); ++i) {
            if (!detail::readFloat(j[i], out[i])) return false;
        }
        return true;
    }

    SceneSettings readSettings(const json& data, const std::string& file) {
        SceneSettings out;
        if (!data.contains("settings")) return out;
        const json& s = data["settings"];
        if (!s.is_object()) fail(file, "", "\"settings\" must be an object");
        for (auto it = s.begin(); it != s.end(); ++it) {
            const std::string& key = it.key();
            const std::string where = "settings, field '" + key + "'";
            const json& v = it.value();
            if (key == "sky") {
                std::string error;
                if (!v.is_string() || !(out.sky = resolveMaterial(v.get<std::string>(), error)))
                    fail(file, where, error.empty() ? "expected a material name" : error);
            } else if (key == "ambientMode") {
                const std::string mode = v.is_string() ? v.get<std::string>() : "";
                if (mode == "flat") out.ambientMode = AmbientMode::Flat;
                else if (mode == "gradient") out.ambientMode = AmbientMode::Gradient;
                else if (mode == "skybox") out.ambientMode = AmbientMode::Skybox;
                else fail(file, where, "expected \"flat\", \"gradient\" or \"skybox\"");
            } else if (key == "ambientColor") {
                Vec4 c{1.0f};
                if (!readNumbers(v, &c[0], 3, 4)) fail(file, where, "expected [r,g,b] or [r,g,b,a]");
                out.ambientColor = c;
            } else if (key == "lightDirection") {
                Vec3 d{0.0f};
                if (!readNumbers(v, &d[0], 3, 3)) fail(file, where, "expected [x,y,z]");
                out.lightDirection = d;
            } else if (key != "comment") {
                fail(file, "settings", "unknown key '" + key + "'");
            }
        }
        return out;
    }

    LoadedScene run(const json& data) {
        const std::string& file = sceneFile;
        if (!data.is_object()) fail(file, "", "a scene file must be one JSON object");
        for (auto it = data.begin(); it != data.end(); ++it)
            if (it.key() != "materials" && it.key() != "settings" && it.key() != "objects" && it.key() != "comment" &&
                it.key() != kGeneratedKey)
                fail(file, "", "unknown key '" + it.key() + "'");
        readMaterials(data, file);
        SceneSettings settings = readSettings(data, file);
        if (data.contains("objects")) {
            if (!data["objects"].is_array()) fail(file, "", "\"objects\" must be an array");
            for (const auto& o : data["objects"]) buildRoot(o);
        }
        applyFields();
        LoadedScene out;
        out.roots = std::move(roots);
        out.materials = std::move(materials);
        out.settings = settings;
        return out;
    }
};

SceneLoader::SceneLoader(std::filesystem::path assetDir, SceneGraph& graph)
    : assetDir_(std::move(assetDir)), graph_(graph), library_(assetDir_) {}

std::optional<LoadedScene> SceneLoader::loadScene(const std::string& name, std::string& error) {
    std::string readError;
    auto data = readAssetJson(assetDir_ / "scenes" / (name + ".json"), readError);
    const std::string label = "assets/scenes/" + name + ".json";
    if (!data) {
        error = label + ": " + readError;
        return std::nullopt;
    }
    return build(std::move(*data), label, error);
}

std::optional<LoadedScene> SceneLoader::loadFromText(const std::string& text, const std::string& fileLabel,
                                                     std::string& error) {
    std::string parseError;
    auto data = parseAssetJson(text, parseError);
    if (!data) {
        error = fileLabel + ": " + parseError;
        return std::nullopt;
    }
    return build(std::move(*data), fileLabel, error);
}

std::optional<LoadedScene> SceneLoader::build(nlohmann::json data, const std::string& fileLabel, std::string& error) {
    markOrigin(data, fileLabel, /*isScene=*/true);
    Impl impl(library_, graph_, fileLabel);
    library_.beginLoad();
    try {
        auto loaded = impl.run(data);
        library_.endLoad();
        return loaded;
    } catch (const LoadError& e) {
        error = e.message;
    } catch (const nlohmann::json::exception& e) {  // a value of a shape no check above foresaw
        error = fileLabel + ": " + e.what();
    }
    // A fault inside an included file is named by that file; say which scene
    // was being loaded as well.
    if (error.rfind(fileLabel, 0) != 0) error += " (loading " + fileLabel + ")";
    return std::nullopt;
}

}  // namespace cs
