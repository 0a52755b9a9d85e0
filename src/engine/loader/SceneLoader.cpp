/*
 * Turns the text of a scene file into a LoadedScene. The text is read, parsed and digested, then
 * build runs Impl, which reads materials, then settings, and hands the objects to a SceneBuilder.
 * Faults in the scene data are thrown along the way and become an error text and an empty result
 * in build. A check record, kept across loads, remembers which scenes passed with which file
 * digests, so that an unchanged scene can skip the check of its hidden levels and have its large
 * files outlined instead of parsed whole.
 */
#include "engine/loader/SceneLoader.h"

#include <algorithm>

#include "engine/loader/AssetJson.h"
#include "engine/loader/CheckRecord.h"
#include "engine/loader/DeferredChildren.h"
#include "engine/loader/PrefabExpander.h"
#include "engine/loader/PrefabLibrary.h"
#include "engine/loader/SceneBuilder.h"
#include "platform/ComponentRegistry.h"
#include "platform/Fields.h"

namespace cs {

using nlohmann::json;

namespace {

// Written by tools/generate.py at the top of each file it makes; accepted
// only there, at the root of a scene or prefab file.
constexpr const char* kGeneratedKey = "generated";

}  // namespace

// The scene-wide parts of a file (materials, settings); its objects go to
// the builder.
struct SceneLoader::Impl {
    // Used in messages and as the file name for the scene's own faults. build fills Impl by
    // position, so this must stay ahead of materials.
    std::string sceneFile;
    std::vector<std::unique_ptr<Material>> materials;

    [[noreturn]] static void fail(const std::string& file, const std::string& where, const std::string& what) {
        failLoad(file, where, what);
    }

    // Writes error only when nothing matches; readSettings relies on that to choose its message.
    Material* findMaterial(const std::string& name, std::string& error) const {
        for (const auto& m : materials)
            if (m->name() == name) return m.get();
        error = "no material named '" + name + "'";
        return nullptr;
    }

    // ---- materials and settings ----------------------------------------

    void readMaterials(const json& data, const std::string& file) {
        if (!data.contains("materials")) return;
        if (!data["materials"].is_object()) fail(file, "", "\"materials\" must be an object of named materials");
        for (auto it = data["materials"].begin(); it != data["materials"].end(); ++it) {
            const std::string where = "material '" + it.key() + "'";
            const json& m = it.value();
            if (!m.is_object()) fail(file, where, "expected an object");
            // Tested before value() below, which would throw the JSON library's own type error,
            // without the material's name, for a shader that is not text.
            if (m.contains("shader") && !m["shader"].is_string()) fail(file, where + ", field 'shader'", "expected a text");
            auto mat = std::make_unique<Material>(it.key(), m.value("shader", std::string("lit")));
            if (m.contains("color")) {
                // readNumbers writes as many components as it is given, so for [0.2, 0.4, 0.6] the
                // fourth keeps its starting value.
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
            // Reached only when the whole entry was good; a fault above throws, and the half-read
            // material is freed with mat.
            materials.push_back(std::move(mat));
        }
    }

    // Accepts an array of least to most numbers: with 3 and 4, sizes 2 and 5 are refused. out
    // needs room for most floats. A bad element returns false after earlier ones were written, so
    // callers must drop the result on failure.
    static bool readNumbers(const json& j, float* out, std::size_t least, std::size_t most) {
        if (!j.is_array() || j.size() < least || j.size() > most) return false;
        for (std::size_t i = 0; i < j.size(); ++i) {
            if (!detail::readFloat(j[i], out[i])) return false;
        }
        return true;
    }

    // A scene without settings gets the defaults of SceneSettings, and a key that is left out
    // keeps its default.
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
                // Stays empty when the value is not text, as findMaterial is then not called; an
                // unknown name fills it. The message is chosen by that difference.
                std::string error;
                if (!v.is_string() || !(out.sky = findMaterial(v.get<std::string>(), error)))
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

    // Uses up this Impl: its materials move into the result, so it can run once. checkSetShared is
    // written only if no fault is thrown.
    LoadedScene run(const json& data, BuildContext base, bool& checkSetShared) {
        const std::string& file = sceneFile;
        if (!data.is_object()) fail(file, "", "a scene file must be one JSON object");
        for (auto it = data.begin(); it != data.end(); ++it)
            if (it.key() != "materials" && it.key() != "settings" && it.key() != "objects" && it.key() != "comment" &&
                it.key() != kGeneratedKey)
                fail(file, "", "unknown key '" + it.key() + "'");
        // Materials come first because the sky setting is looked up among them.
        readMaterials(data, file);
        SceneSettings settings = readSettings(data, file);
        // Shared because waiting children keep the context after this function returns. The
        // material list must be filled before the builder is made, which sees the context as
        // const.
        auto context = std::make_shared<BuildContext>(std::move(base));
        for (const auto& m : materials) context->materials.push_back(m.get());
        SceneBuilder builder(context);
        if (data.contains("objects")) {
            if (!data["objects"].is_array()) fail(file, "", "\"objects\" must be an array");
            for (const auto& o : data["objects"]) builder.buildRoot(o);
        }
        builder.applyFields();
        // Meaningful only after applyFields, which is where waiting children are checked.
        checkSetShared = builder.checkSetShared();
        LoadedScene out;
        out.roots = builder.takeRoots();
        // Moving the vector leaves each Material at its address, so the pointers in the context
        // and in settings.sky stay good as long as the LoadedScene keeps its materials.
        out.materials = std::move(materials);
        out.settings = settings;
        return out;
    }
};

// library_ is built from the member assetDir_, as the parameter has been moved from by then;
// assetDir_ must therefore be declared before library_ in the class.
SceneLoader::SceneLoader(std::filesystem::path assetDir, SceneGraph& graph, std::filesystem::path checkRecordFile)
    : assetDir_(std::move(assetDir)),
      graph_(graph),
      library_(std::make_shared<PrefabLibrary>(assetDir_)),
      checkRecordFile_(std::move(checkRecordFile)) {}

SceneLoader::~SceneLoader() = default;

std::optional<LoadedScene> SceneLoader::loadScene(const std::string& name, std::string& error) {
    std::string readError;
    // Names the scene in messages and is also its key in the check record: "intro" gives
    // "assets/scenes/intro.json".
    const std::string label = "assets/scenes/" + name + ".json";
    auto text = readAssetText(assetDir_ / "scenes" / (name + ".json"), readError);
    if (!text) {
        error = label + ": " + readError;
        return std::nullopt;
    }
    return loadFromText(*text, label, error);
}

std::optional<LoadedScene> SceneLoader::loadFromText(const std::string& text, const std::string& fileLabel,
                                                     std::string& error) {
    std::string parseError;
    auto data = parseAssetJson(text, parseError);
    if (!data) {
        error = fileLabel + ": " + parseError;
        return std::nullopt;
    }
    return build(std::move(*data), fileLabel, textDigest(text), error);
}

// Walks the built objects with its own stack instead of recursion, passing the outlines to each
// one that still waits for children.
void SceneLoader::keepInOutline(const std::vector<std::unique_ptr<SceneObject>>& roots,
                                const std::vector<PrefabLibrary::Outlined>& outlined) {
    if (outlined.empty()) return;
    std::vector<SceneObject*> open;
    for (const auto& root : roots) open.push_back(root.get());
    while (!open.empty()) {
        SceneObject& o = *open.back();
        open.pop_back();
        // Only the loader makes objects wait, so what waits is its record.
        if (o.childrenDeferred()) static_cast<DeferredChildren&>(*o.deferred_).useOutlines(outlined);
        // An object that still waits may have children made early to resolve a reference, so its
        // built ones are visited too.
        for (const auto& child : o.builtChildren()) open.push_back(child.get());
    }
}

// True only if the scene text and every file noted at the last passed check have the same digests
// as now; one edited prefab is enough to have everything checked again. record_ must exist before
// the call.
bool SceneLoader::passedBefore(const std::string& fileLabel, const std::string& textDigest) {
    const auto verdict = record_->find(fileLabel);
    if (!verdict || verdict->sceneDigest != textDigest) return false;
    return std::all_of(verdict->files.begin(), verdict->files.end(),
                       [&](const auto& file) { return library_->digestOf(file.first) == file.second; });
}

std::optional<LoadedScene> SceneLoader::build(nlohmann::json data, const std::string& fileLabel,
                                              const std::string& textDigest, std::string& error) {
    markOrigin(data, fileLabel, /*isScene=*/true);
    Impl impl{fileLabel, {}};
    library_->beginLoad();
    // Made at the first load and then kept. The registry is consulted for the identity just this
    // once, so component types need to be registered before then.
    if (!record_) record_ = std::make_unique<CheckRecord>(checkRecordFile_, buildIdentity(ComponentRegistry::process()));
    // False both for a changed scene and when deferring is off, which is why deferHidden_ is
    // tested again wherever the two cases differ.
    const bool checkedBefore = deferHidden_ && passedBefore(fileLabel, textDigest);
    // Files the record vouches for need no full parse at load; those
    // parsed whole for a check are outlined once it has passed.
    library_->setOutlineLarge(checkedBefore);
    // At most one of the two modes is on: a scene that passed before outlines, one still to be
    // checked keeps text, and with deferring off neither applies.
    library_->setKeepTextForOutline(deferHidden_ && !checkedBefore);
    // Both last for this load alone: a hidden level made when first shown
    // reads its files whole and keeps no text that no outlining would free.
    struct OutlineOnlyInThisLoad {
        PrefabLibrary& library;
        ~OutlineOnlyInThisLoad() {
            library.setOutlineLarge(false);
            library.setKeepTextForOutline(false);
        }
    } outlineEnds{*library_};
    // outlineEnds is declared outside this block, so kept text is still in force for
    // outlineChecked below, and the modes are reset on return and on a fault alike.
    try {
        bool checkSetShared = false;
        // The context is filled by position; the empty braces are the materials, which run adds.
        // The last two values are both bool, so a swap would compile unnoticed.
        auto loaded = impl.run(data, {library_, &graph_, fileLabel, {}, deferHidden_, checkedBefore}, checkSetShared);
        // A check that set class-wide values must run at every load to set
        // them again.
        if (deferHidden_ && !checkedBefore && !checkSetShared)
            record_->store(fileLabel, {textDigest, library_->filesRead()});
        library_->endLoad();
        // Also done when the verdict was not stored because of class-wide values: the files were
        // parsed whole for the check either way.
        if (deferHidden_ && !checkedBefore) keepInOutline(loaded.roots, library_->outlineChecked());
        return loaded;
    } catch (const LoadError& e) {
        error = e.message;
    } catch (const nlohmann::json::exception& e) {  // a value of a shape no check above foresaw
        // Starts with the scene's label, so the test below adds no second mention of it.
        error = fileLabel + ": " + e.what();
    }
    // A fault inside an included file is named by that file; say which scene
    // was being loaded as well.
    if (error.rfind(fileLabel, 0) != 0) error += " (loading " + fileLabel + ")";
    return std::nullopt;
}

}  // namespace cs
