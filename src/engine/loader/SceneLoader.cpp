#include "engine/loader/SceneLoader.h"

#include <algorithm>
#include <fstream>
#include <deque>
#include <map>
#include <sstream>

#include "engine/scene/SceneGraph.h"
#include "platform/Component.h"
#include "platform/ComponentRegistry.h"
#include "platform/Fields.h"
#include "platform/Math.h"

namespace cs {

using nlohmann::json;

namespace {

// A failure while building: carries the complete message up to the caller.
struct LoadError {
    std::string message;
};

const std::vector<std::string> kObjectKeys = {"name", "tag", "active", "position", "rotation", "scale",
                                              "components", "children", "prefab", "patch", "comment"};

// Written by tools/generate.py at the top of each file it makes; accepted
// only there, at the root of a scene or prefab file.
constexpr const char* kGeneratedKey = "generated";

bool readJsonFile(const std::filesystem::path& file, json& out, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = "cannot open file";
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    try {
        out = json::parse(ss.str(), nullptr, true, /*ignore_comments=*/true);
    } catch (const json::parse_error& e) {
        error = std::string("bad JSON: ") + e.what();
        return false;
    }
    return true;
}

std::string relativeLabel(const std::filesystem::path& assetDir, const std::filesystem::path& file) {
    return "assets/" + std::filesystem::relative(file, assetDir).generic_string();
}

// A component's fields before they are applied: kept until every object of
// the scene exists, so references may point forwards.
struct PendingComponent {
    Component* component;
    const json* data;  // points into the scene's JSON or a kept merged copy
    std::string objectPath;
    std::string file;
    SceneObject* prefabRoot;
};

}  // namespace

struct SceneLoader::Impl : FieldContext {
    std::filesystem::path assetDir;
    SceneGraph& graph;
    std::vector<std::unique_ptr<SceneObject>> roots;
    std::vector<std::unique_ptr<Material>> materials;
    std::vector<PendingComponent> pending;
    std::map<std::string, json> prefabCache;
    std::deque<json> mergedObjects;  // prefab instances after merging; components point into them
    SceneObject* currentPrefabRoot = nullptr;
    int prefabDepth = 0;

    Impl(std::filesystem::path dir, SceneGraph& g) : assetDir(std::move(dir)), graph(g) {}

    [[noreturn]] static void fail(const std::string& file, const std::string& where, const std::string& what) {
        throw LoadError{file + ": " + (where.empty() ? "" : where + ": ") + what};
    }

    // ---- prefabs ------------------------------------------------------

    const json& prefab(const std::string& name, const std::string& file, const std::string& where) {
        auto it = prefabCache.find(name);
        if (it != prefabCache.end()) return it->second;
        if (name.empty() || name.find("..") != std::string::npos || name.front() == '/')
            fail(file, where, "bad prefab name '" + name + "'");
        const auto path = assetDir / (name + ".json");
        json data;
        std::string error;
        if (!readJsonFile(path, data, error)) fail(file, where, "prefab '" + name + "': " + error);
        if (!data.is_object()) fail(relativeLabel(assetDir, path), "", "a prefab must be one object");
        // A generator's note describes the file, not the object: it must not
        // merge into every instance.
        data.erase(kGeneratedKey);
        return prefabCache.emplace(name, std::move(data)).first->second;
    }

    static void mergeComponents(json& base, const json& extra) {
        for (const auto& c : extra) {
            bool merged = false;
            if (c.is_object() && c.contains("type")) {
                for (auto& b : base) {
                    if (b.is_object() && b.value("type", "") == c["type"]) {
                        for (auto it = c.begin(); it != c.end(); ++it) b[it.key()] = it.value();
                        merged = true;
                        break;
                    }
                }
            }
            if (!merged) base.push_back(c);
        }
    }

    // Merges the keys of an instance (or a patch) over a base object.
    static void mergeObject(json& base, const json& over) {
        for (auto it = over.begin(); it != over.end(); ++it) {
            const std::string& key = it.key();
            if (key == "prefab") continue;
            if (key == "components" && base.contains("components") && it->is_array()) {
                mergeComponents(base["components"], *it);
            } else if (key == "children" && base.contains("children") && it->is_array()) {
                for (const auto& ch : *it) base["children"].push_back(ch);
            } else if (key == "patch" && base.contains("patch") && it->is_object()) {
                for (auto p = it->begin(); p != it->end(); ++p) base["patch"][p.key()] = p.value();
            } else {
                base[key] = *it;
            }
        }
    }

    static json* childByPath(json& object, const std::string& path) {
        json* current = &object;
        std::stringstream ss(path);
        std::string part;
        while (std::getline(ss, part, '/')) {
            if (!current->contains("children")) return nullptr;
            json* next = nullptr;
            for (auto& ch : (*current)["children"])
                if (ch.is_object() && ch.value("name", "") == part) { next = &ch; break; }
            if (!next) return nullptr;
            current = next;
        }
        return current;
    }

    json expand(const json& object, const std::string& file, const std::string& where) {
        if (!object.contains("prefab")) return object;
        if (!object["prefab"].is_string()) fail(file, where, "field 'prefab': expected a prefab name");
        if (++prefabDepth > 16) fail(file, where, "prefabs nest too deep (a prefab includes itself?)");
        json base = expand(prefab(object["prefab"].get<std::string>(), file, where), file, where);
        --prefabDepth;
        mergeObject(base, object);
        base["$prefab"] = object["prefab"];
        return base;
    }

    void applyPatches(json& object, const std::string& file, const std::string& where) {
        if (!object.contains("patch")) return;
        const json patches = object["patch"];
        object.erase("patch");
        if (!patches.is_object()) fail(file, where, "field 'patch': expected an object of child paths");
        for (auto it = patches.begin(); it != patches.end(); ++it) {
            json* target = childByPath(object, it.key());
            if (!target) fail(file, where, "patch: no child '" + it.key() + "'");
            mergeObject(*target, it.value());
        }
    }

    // ---- objects ------------------------------------------------------

    static Vec3 readVec3(const json& j, const std::string& file, const std::string& where, const char* key) {
        if (!j.is_array() || j.size() != 3) fail(file, where, std::string("field '") + key + "': expected [x,y,z]");
        Vec3 v;
        for (int i = 0; i < 3; ++i) {
            if (!j[static_cast<std::size_t>(i)].is_number())
                fail(file, where, std::string("field '") + key + "': expected numbers");
            v[i] = j[static_cast<std::size_t>(i)].get<float>();
        }
        return v;
    }

    void applyTransform(SceneObject& o, const json& data, const std::string& file, const std::string& where) {
        if (data.contains("position")) o.setLocalPosition(readVec3(data["position"], file, where, "position"));
        if (data.contains("rotation")) {
            const json& r = data["rotation"];
            if (r.is_array() && r.size() == 4) {
                o.setLocalRotation(Quat(r[3].get<float>(), r[0].get<float>(), r[1].get<float>(), r[2].get<float>()));
            } else {
                o.setLocalRotation(eulerDegrees(readVec3(r, file, where, "rotation")));
            }
        }
        if (data.contains("scale")) {
            const json& s = data["scale"];
            o.setLocalScale(s.is_number() ? Vec3(s.get<float>()) : readVec3(s, file, where, "scale"));
        }
    }

    void build(SceneObject& o, const json& data, const std::string& file, const std::string& path) {
        const std::string where = "object '" + path + "'";
        for (auto it = data.begin(); it != data.end(); ++it) {
            if (it.key().front() == '$') continue;
            if (std::find(kObjectKeys.begin(), kObjectKeys.end(), it.key()) == kObjectKeys.end())
                fail(file, where, "unknown key '" + it.key() + "'");
        }
        if (data.contains("tag")) {
            if (!data["tag"].is_string()) fail(file, where, "field 'tag': expected a text");
            o.setTag(data["tag"].get<std::string>());
        }
        if (data.contains("active")) {
            if (!data["active"].is_boolean()) fail(file, where, "field 'active': expected a boolean");
            o.setActive(data["active"].get<bool>());
        }
        applyTransform(o, data, file, where);
        if (data.contains("components")) {
            if (!data["components"].is_array()) fail(file, where, "field 'components': expected an array");
            for (const auto& c : data["components"]) addComponent(o, c, file, path);
        }
        if (data.contains("children")) {
            if (!data["children"].is_array()) fail(file, where, "field 'children': expected an array");
            for (const auto& ch : data["children"]) buildChild(o, ch, file, path);
        }
    }

    // The object's data: the file's own JSON, or a merged copy when it is a
    // prefab instance or patches its children.
    const json& resolved(const json& raw, const std::string& file, const std::string& where) {
        if (!raw.contains("prefab") && !raw.contains("patch")) return raw;
        json data = expand(raw, file, where);
        applyPatches(data, file, where);
        mergedObjects.push_back(std::move(data));
        return mergedObjects.back();
    }

    void buildChild(SceneObject& parent, const json& raw, const std::string& file, const std::string& parentPath) {
        if (!raw.is_object()) fail(file, "object '" + parentPath + "'", "a child must be an object");
        const std::string where = "object '" + parentPath + "/" + raw.value("name", std::string("?")) + "'";
        const json& data = resolved(raw, file, where);
        if (!data.contains("name") || !data["name"].is_string())
            fail(file, "object '" + parentPath + "/?'", "every object needs a \"name\"");
        SceneObject& child = parent.addChild(data["name"].get<std::string>());
        buildWithPrefabRoot(child, data, file, child.path());
    }

    void buildWithPrefabRoot(SceneObject& o, const json& data, const std::string& file, const std::string& path) {
        SceneObject* saved = currentPrefabRoot;
        if (data.contains("$prefab")) currentPrefabRoot = &o;
        build(o, data, file, path);
        currentPrefabRoot = saved;
    }

    void buildRoot(const json& raw, const std::string& file) {
        if (!raw.is_object()) fail(file, "", "every entry of \"objects\" must be an object");
        const json& data = resolved(raw, file, "object '" + raw.value("name", std::string("?")) + "'");
        if (!data.contains("name") || !data["name"].is_string()) fail(file, "", "every object needs a \"name\"");
        auto root = std::make_unique<SceneObject>(graph, data["name"].get<std::string>());
        SceneObject& ref = *root;
        roots.push_back(std::move(root));
        buildWithPrefabRoot(ref, data, file, ref.name());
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
            if (!c["enabled"].is_boolean()) fail(file, where + ", component '" + type + "'", "field 'enabled': expected a boolean");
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
                if (key == "type" || key == "enabled" || key == "comment") continue;
                const FieldInfo* field = p.component->fields().findField(key);
                if (!field) fail(p.file, where, "unknown field '" + key + "'");
                std::string error = field->set(it.value(), *this);
                if (!error.empty()) fail(p.file, where + ", field '" + key + "'", error);
            }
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
            auto mat = std::make_unique<Material>(it.key(), m.value("shader", std::string("lit")));
            try {
                if (m.contains("color")) {
                    const auto& c = m["color"];
                    mat->color = {c.at(0).get<float>(), c.at(1).get<float>(), c.at(2).get<float>(),
                                  c.size() > 3 ? c[3].get<float>() : 1.0f};
                }
                if (m.contains("texture")) mat->texture = m["texture"].get<std::string>();
                if (m.contains("floats"))
                    for (auto f = m["floats"].begin(); f != m["floats"].end(); ++f) mat->setFloat(f.key(), f->get<float>());
            } catch (const json::exception& e) {
                fail(file, where, std::string("bad value: ") + e.what());
            }
            materials.push_back(std::move(mat));
        }
    }

    static bool readNumbers(const json& j, float* out, std::size_t least, std::size_t most) {
        if (!j.is_array() || j.size() < least || j.size() > most) return false;
        for (std::size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) return false;
            out[i] = j[i].get<float>();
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

    LoadedScene run(const json& data, const std::string& file) {
        if (!data.is_object()) fail(file, "", "a scene file must be one JSON object");
        for (auto it = data.begin(); it != data.end(); ++it)
            if (it.key() != "materials" && it.key() != "settings" && it.key() != "objects" && it.key() != "comment" &&
                it.key() != kGeneratedKey)
                fail(file, "", "unknown key '" + it.key() + "'");
        readMaterials(data, file);
        SceneSettings settings = readSettings(data, file);
        if (data.contains("objects")) {
            if (!data["objects"].is_array()) fail(file, "", "\"objects\" must be an array");
            for (const auto& o : data["objects"]) buildRoot(o, file);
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
    : assetDir_(std::move(assetDir)), graph_(graph) {}

std::optional<LoadedScene> SceneLoader::loadScene(const std::string& name, std::string& error) {
    const auto file = assetDir_ / "scenes" / (name + ".json");
    const std::string label = "assets/scenes/" + name + ".json";
    json data;
    std::string readError;
    if (!readJsonFile(file, data, readError)) {
        error = label + ": " + readError;
        return std::nullopt;
    }
    Impl impl(assetDir_, graph_);
    try {
        return impl.run(data, label);
    } catch (const LoadError& e) {
        error = e.message;
    } catch (const json::exception& e) {
        error = label + ": " + e.what();
    }
    return std::nullopt;
}

std::optional<LoadedScene> SceneLoader::loadFromText(const std::string& text, const std::string& fileLabel,
                                                     std::string& error) {
    json data;
    try {
        data = json::parse(text, nullptr, true, true);
    } catch (const json::parse_error& e) {
        error = fileLabel + ": bad JSON: " + e.what();
        return std::nullopt;
    }
    Impl impl(assetDir_, graph_);
    try {
        return impl.run(data, fileLabel);
    } catch (const LoadError& e) {
        error = e.message;
    } catch (const json::exception& e) {
        error = fileLabel + ": " + e.what();
    }
    return std::nullopt;
}

}  // namespace cs
