#pragma once
// Makes scene objects from checked, merged scene data: their keys, their
// components and, once every object exists, the components' fields (so a
// reference may point forwards). A hidden object whose children come from a
// large prefab file (a level) keeps them waiting: they are checked at load, by a
// build into a throwaway copy, and made for real when first needed (see
// DeferredChildren). Faults are thrown as LoadError.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/loader/PrefabExpander.h"
#include "engine/loader/PrefabLibrary.h"
#include "platform/Fields.h"

namespace cs {

class DeferredChildren;
class Material;
class SceneGraph;
class SceneObject;

// What a build needs from the load that started it; kept by waiting
// children so that they can be made after the load.
struct BuildContext {
    std::shared_ptr<PrefabLibrary> library;
    SceneGraph* graph = nullptr;
    std::string sceneFile;
    std::vector<Material*> materials;
    bool deferHidden = true;
    // The same files as the last load that checked the same scene's hidden
    // levels: checking them again would find what it found then.
    bool checkedBefore = false;
};

class SceneBuilder final : public FieldContext {
public:
    explicit SceneBuilder(std::shared_ptr<const BuildContext> context);
    ~SceneBuilder() override;

    void buildRoot(const nlohmann::json& raw);
    // Checks the waiting children, then sets the fields of every component
    // made so far.
    void applyFields();
    std::vector<std::unique_ptr<SceneObject>> takeRoots() { return std::move(roots_); }
    // Whether checking waiting children set a class-wide value: then a
    // later load must check them again to set it again.
    bool checkSetShared() const { return checkSetShared_; }
    // Makes what `object` still waits for (record: its waiting children).
    void complete(SceneObject& object, DeferredChildren& record);

    SceneObject* resolveObject(const std::string& path, std::string& error) override;
    Material* resolveMaterial(const std::string& name, std::string& error) override;

private:
    struct PendingComponent {
        Component* component;
        // Its entry and those merged over it, in turn; they point into kept
        // file data or a kept merged copy.
        std::vector<const nlohmann::json*> layers;
        std::string objectPath;
        std::string file;
        SceneObject* prefabRoot;
        bool waited;    // made from waiting children, whose check set class-wide values
        bool checking;  // on a stand-in that checks waiting children
    };

    [[noreturn]] static void fail(const std::string& file, const std::string& where, const std::string& what);
    void applyTransform(SceneObject& o, const nlohmann::json& data, const std::string& where) const;
    void build(SceneObject& o, const nlohmann::json& data, const PrefabExpander::Expanded& expanded,
               const std::string& path, int depth, bool withChildren = true);
    void buildChildren(SceneObject& o, const nlohmann::json& children, const std::string& file,
                       const std::string& path, const IncludeLink* chain, int depth);
    SceneObject& buildChild(SceneObject& parent, const nlohmann::json& raw, const std::string& file,
                            const std::string& parentPath, const IncludeLink* parentChain, int depth);
    void buildWithPrefabRoot(SceneObject& o, const nlohmann::json& data, const PrefabExpander::Expanded& expanded,
                             const std::string& path, int depth, bool withChildren = true);
    void countObject(const std::string& file, const std::string& where);
    void addComponent(SceneObject& o, std::vector<const nlohmann::json*> layers, const std::string& file,
                      const std::string& path);
    void applyComponentFields(const PendingComponent& p);

    // Waiting children.
    bool shouldDefer(const nlohmann::json& raw, const nlohmann::json& data,
                     const PrefabExpander::Expanded& expanded) const;
    void buildDeferring(SceneObject& o, const nlohmann::json& raw, const nlohmann::json& data,
                        const PrefabExpander::Expanded& expanded, const std::string& path, int depth);
    void check(const SceneObject& o);
    SceneObject& buildEntry(SceneObject& object, DeferredChildren& record, std::size_t index);
    // The first child called `name` of an object still waiting, made now.
    SceneObject* madeEarly(SceneObject& object, std::string_view name);
    std::string entryName(DeferredChildren& record, std::size_t index);

    // References walk through waiting objects, making only what they reach.
    SceneObject* walk(SceneObject* from, std::string_view path);

    std::shared_ptr<const BuildContext> context_;
    int makingWaiting_ = 0;  // inside the build of a waiting child
    int checking_ = 0;       // inside a stand-in
    bool checkSetShared_ = false;
    PrefabExpander mainExpander_;
    PrefabExpander* expander_ = &mainExpander_;  // a check's own while it runs
    std::vector<std::unique_ptr<SceneObject>> roots_;
    std::vector<SceneObject*> toCheck_;  // waiting children not checked yet
    std::vector<PendingComponent> pending_;
    SceneObject* currentPrefabRoot_ = nullptr;
    SceneObject* resolveRoot_ = nullptr;
    std::size_t objectCount_ = 0;
};

}  // namespace cs
