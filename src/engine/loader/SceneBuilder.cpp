/*
 * Builds a scene's object tree from JSON, then sets component fields in a second pass, when the
 * objects their paths name can be found. buildRoot() and buildChild() expand and create an object,
 * and build() fills it, queues its components in pending_ and descends. applyFields() first checks
 * hidden instances, then works through pending_. Large inactive prefab instances hold a record
 * instead of children: madeEarly() makes one child when a path names it, complete() makes the
 * rest. expander_, currentPrefabRoot_, checking_ and makingWaiting_ describe the build in
 * progress, so nested builds change them and put them back.
 */
#include "engine/loader/SceneBuilder.h"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "engine/loader/AssetJson.h"
#include "engine/loader/DeferredChildren.h"
#include "engine/loader/OutlinedChildren.h"
#include "engine/scene/SceneGraph.h"
#include "platform/Component.h"
#include "platform/ComponentRegistry.h"
#include "platform/Math.h"
#include "platform/Render.h"

namespace cs {

using nlohmann::json;

namespace {

// The keys build() accepts on merged data, besides the loader's '$' keys; any other stops the
// load, so a new key must be added here as well as read.
const std::vector<std::string> kObjectKeys = {"name", "tag", "active", "position", "rotation", "scale",
                                              "components", "children", "prefab", "patch", "comment"};

// The object builder recurses once per level of the tree; deeper input is
// refused before it could reach the stack's end. Far beyond any real scene.
constexpr int kMaxObjectDepth = 512;
// Objects in one scene, prefab instances counted whole: the game has a few
// thousand; more means a file that multiplies itself.
constexpr std::size_t kMaxObjects = 100'000;
// A hidden prefab instance whose file holds at least this many values waits
// to be made: a level holds thousands, a hidden panel a few hundred, and
// those are cheaper made than remembered.
constexpr std::size_t kDeferFromValues = kLargeFileValues;

// Gives "?" instead of failing, because messages and paths need a name before it has been checked.
// An instance that takes its name from its prefab also reads as "?" until it is expanded.
std::string nameOf(const json& raw) {
    const auto it = raw.is_object() ? raw.find("name") : raw.end();
    return raw.is_object() && it != raw.end() && it->is_string() ? it->get<std::string>() : "?";
}

// Among siblings of the same name the first one wins, so a path cannot reach the later ones.
SceneObject* firstChildNamed(const std::vector<std::unique_ptr<SceneObject>>& children, std::string_view name) {
    for (const auto& ch : children)
        if (ch->name() == name) return ch.get();
    return nullptr;
}

}  // namespace

// mainExpander_ reads through context_, so context_ must be declared before it in the class:
// members are initialised in declaration order.
SceneBuilder::SceneBuilder(std::shared_ptr<const BuildContext> context)
    : context_(std::move(context)), mainExpander_(*context_->library, context_->sceneFile) {}

SceneBuilder::~SceneBuilder() = default;

void SceneBuilder::fail(const std::string& file, const std::string& where, const std::string& what) {
    failLoad(file, where, what);
}

// ---- objects ------------------------------------------------------------

namespace {
Vec3 readVec3(const json& j, const std::string& file, const std::string& where, const char* key) {
    Vec3 v;
    if (!detail::readFloats(j, &v[0], 3)) failLoad(file, where, std::string("field '") + key + "': expected [x,y,z] numbers");
    return v;
}
}  // namespace

void SceneBuilder::applyTransform(SceneObject& o, const json& data, const std::string& where) const {
    const std::string& sceneFile = context_->sceneFile;
    // Each key is reported against the file that set it, which after a merge may differ from the
    // file that holds the object.
    if (data.contains("position"))
        o.setLocalPosition(readVec3(data["position"], originOfKey(data, "position", sceneFile), where, "position"));
    if (data.contains("rotation")) {
        const json& r = data["rotation"];
        const std::string& file = originOfKey(data, "rotation", sceneFile);
        Vec4 q;
        // Four entries mean a quaternion; everything else is read as three angles in degrees, so
        // an array of two fails with the [x,y,z] message.
        if (r.is_array() && r.size() == 4) {
            if (!detail::readFloats(r, &q[0], 4)) fail(file, where, "field 'rotation': expected [x,y,z,w] numbers");
            // The file puts w last, the constructor takes it first: [0,0,0,1] becomes
            // Quat(1,0,0,0), no rotation.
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
        // One number scales all axes alike: 2 gives (2,2,2).
        o.setLocalScale(s.is_number() ? Vec3(uniform) : readVec3(s, file, where, "scale"));
    }
}

// Fills an object that already exists from its merged data. With withChildren false it stops
// before the children, which is how a waiting instance still gets its tag, transform and
// components at once.
void SceneBuilder::build(SceneObject& o, const json& data, const PrefabExpander::Expanded& expanded,
                         const std::string& path, int depth, bool withChildren) {
    const std::string& sceneFile = context_->sceneFile;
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
    // Layers read in place are absent from data, so the two branches never describe the same
    // components twice.
    if (expanded.componentsInPlace) {
        const std::string& file = expanded.componentsFile;
        if (expanded.componentsValue) fail(file, where, "field 'components': expected an array");
        // The first layer holds the component's type, so its file stands for the component; single
        // fields are traced to their own layer later.
        for (const auto& layers : expanded.components) addComponent(o, layers, originOf(*layers.front(), file), path);
    } else if (data.contains("components")) {
        const std::string& file = originOfKey(data, "components", sceneFile);
        if (!data["components"].is_array()) fail(file, where, "field 'components': expected an array");
        // Only the address of c is kept in pending_, so the merged data must live until the fields
        // are set.
        for (const auto& c : data["components"]) addComponent(o, {&c}, originOf(c, file), path);
    }
    if (!withChildren) return;
    if (expanded.childrenInPlace) {
        // The lists run in turn, the prefab's own children before an instance's additions, and
        // this sets the sibling order.
        for (const json* list : expanded.children)
            buildChildren(o, list ? *list : expanded.outlined->all(), expanded.childrenFile, path, chain, depth);
    } else if (data.contains("children")) {
        buildChildren(o, data["children"], originOfKey(data, "children", sceneFile), path, chain, depth);
    }
}

void SceneBuilder::buildChildren(SceneObject& o, const json& children, const std::string& file, const std::string& path,
                                 const IncludeLink* chain, int depth) {
    if (!children.is_array()) fail(file, "object '" + path + "'", "field 'children': expected an array");
    // An entry without a tag is reported against the file that set the array.
    for (const auto& ch : children) buildChild(o, ch, originOf(ch, file), path, chain, depth + 1);
}

void SceneBuilder::countObject(const std::string& file, const std::string& where) {
    if (++objectCount_ > kMaxObjects)
        fail(file, where, "the scene has more than " + std::to_string(kMaxObjects) + " objects");
}

// Creates one child and, through build(), everything below it. The order matters: depth and count
// are tested before expanding, so runaway input stops early, and the name is tested after, since a
// prefab may supply it.
SceneObject& SceneBuilder::buildChild(SceneObject& parent, const json& raw, const std::string& file,
                                      const std::string& parentPath, const IncludeLink* parentChain, int depth) {
    if (!raw.is_object()) fail(file, "object '" + parentPath + "'", "a child must be an object");
    // A provisional path for errors during expansion; childPath below uses the merged name.
    const std::string path = parentPath + "/" + nameOf(raw);
    const std::string where = "object '" + path + "'";
    // Roots have depth 1, so level 512 is accepted and 513 refused.
    if (depth > kMaxObjectDepth)
        fail(file, where, "objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels");
    countObject(file, where);
    PrefabExpander::Expanded expanded;
    expander_->expand(raw, parentChain, where, expanded);
    const json& data = *expanded.data;
    if (!data.contains("name") || !data["name"].is_string())
        fail(originOfKey(data, "name", file), "object '" + parentPath + "/?'", "every object needs a \"name\"");
    SceneObject& child = parent.addChild(data["name"].get<std::string>());
    const std::string childPath = parentPath + "/" + child.name();
    if (shouldDefer(raw, data, expanded))
        buildDeferring(child, raw, data, expanded, childPath, depth);
    else
        buildWithPrefabRoot(child, data, expanded, childPath, depth);
    return child;
}

// Sets what "." and "./" mean for the components built below. An object with "$prefab" becomes the
// root for its subtree, a nested instance takes over for its own part, and the outer root returns
// afterwards. An object without the key inherits the root around it.
void SceneBuilder::buildWithPrefabRoot(SceneObject& o, const json& data, const PrefabExpander::Expanded& expanded,
                                       const std::string& path, int depth, bool withChildren) {
    SceneObject* saved = currentPrefabRoot_;
    if (data.contains("$prefab")) currentPrefabRoot_ = &o;
    build(o, data, expanded, path, depth, withChildren);
    currentPrefabRoot_ = saved;
}

void SceneBuilder::buildRoot(const json& raw) {
    const std::string& sceneFile = context_->sceneFile;
    if (!raw.is_object()) fail(sceneFile, "", "every entry of \"objects\" must be an object");
    const std::string where = "object '" + nameOf(raw) + "'";
    countObject(sceneFile, where);
    PrefabExpander::Expanded expanded;
    // A root has no including prefab, hence the null chain.
    expander_->expand(raw, nullptr, where, expanded);
    const json& data = *expanded.data;
    if (!data.contains("name") || !data["name"].is_string())
        fail(originOfKey(data, "name", sceneFile), "", "every object needs a \"name\"");
    auto root = std::make_unique<SceneObject>(*context_->graph, data["name"].get<std::string>());
    SceneObject& ref = *root;
    // Moving the pointer into roots_ does not move the object, so ref stays good while the
    // children are built.
    roots_.push_back(std::move(root));
    buildWithPrefabRoot(ref, data, expanded, ref.name(), 1);
}

// Creates and attaches a component but sets only its enabled state; its other fields wait in
// pending_, because they may name objects that do not exist yet.
void SceneBuilder::addComponent(SceneObject& o, std::vector<const json*> layers, const std::string& file,
                                const std::string& path) {
    // The type is read from the first layer alone.
    const json& c = *layers.front();
    const std::string where = "object '" + path + "'";
    if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
        fail(file, where, "a component needs a \"type\"");
    const std::string type = c["type"].get<std::string>();
    auto component = ComponentRegistry::process().create(type);
    if (!component) fail(file, where, "unknown component '" + type + "'");
    Component* raw = component.get();
    raw->bind(o, type);
    // The last layer that says wins, as a merge would have made it.
    for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer) {
        // Searched from the back: with layers {enabled:true}, {speed:2}, {enabled:false} the third
        // decides and the first is never looked at.
        const json& l = **layer;
        if (!l.contains("enabled")) continue;
        if (!l["enabled"].is_boolean())
            fail(originOfKey(l, "enabled", file), where + ", component '" + type + "'", "field 'enabled': expected a boolean");
        raw->setEnabled(l["enabled"].get<bool>());
        break;
    }
    // Attached without waking, as its fields are still unset.
    o.attach(std::move(component), /*wake=*/false);
    // The raw pointer stays good after the move, since the object now owns the component. Prefab
    // root and counters are noted now because they will have changed by the time the fields are
    // set.
    pending_.push_back({raw, std::move(layers), path, file, currentPrefabRoot_, makingWaiting_ > 0, checking_ > 0});
}

// ---- waiting children ----------------------------------------------------

bool SceneBuilder::shouldDefer(const json& raw, const json& data, const PrefabExpander::Expanded& expanded) const {
    // Waiting needs children that lie in a prefab file; a merged copy is built at once.
    if (!context_->deferHidden || !expanded.childrenInPlace || expanded.prefabs.empty()) return false;
    // The object must name the prefab itself, and the outermost prefab's size decides: 1499 values
    // are built now, 1500 may wait.
    if (!raw.contains("prefab") || expanded.prefabs.front()->values < kDeferFromValues) return false;
    const auto active = data.find("active");
    // A missing "active" counts as active, so only an explicit false lets the children wait.
    if (active == data.end() || !active->is_boolean() || active->get<bool>()) return false;
    // Anything odd about the children is reported by building them now.
    return std::all_of(expanded.children.begin(), expanded.children.end(), [](const json* list) { return !list || list->is_array(); });
}

void SceneBuilder::buildDeferring(SceneObject& o, const json& raw, const json& data,
                                  const PrefabExpander::Expanded& expanded, const std::string& path, int depth) {
    // Only prefab instances wait, so the object is its prefab's root.
    buildWithPrefabRoot(o, data, expanded, path, depth, /*withChildren=*/false);
    // The record takes along path, depth and expansion, so that a later build starts from the same
    // place as one made now.
    o.deferChildren(std::make_unique<DeferredChildren>(context_, raw, expanded, path, depth));
    // Without an earlier check, applyFields() looks at this object before it sets any queued
    // field.
    if (!context_->checkedBefore) toCheck_.push_back(&o);
}

// The children are built into a hidden stand-in, which finds every fault a
// real build would, at load. Run once every other object exists, so that its
// fields can be set (and their references judged) at once; the stand-in and
// what was merged for it then go, one level at a time.
void SceneBuilder::check(const SceneObject& o) {
    const auto& record = static_cast<const DeferredChildren&>(*o.deferred_);
    auto copy = std::make_unique<SceneObject>(*context_->graph, o.name());
    copy->setActive(false);
    // A separate expander lets the merged copies go when this function returns. It starts from the
    // running total, so the bound on copied values spans the checks too.
    PrefabExpander own(*context_->library, context_->sceneFile);
    own.setCopiedValues(expander_->copiedValues());
    PrefabExpander* const savedExpander = expander_;
    SceneObject* const savedRoot = currentPrefabRoot_;
    expander_ = &own;
    currentPrefabRoot_ = copy.get();
    const std::size_t from = pending_.size();
    ++checking_;
    {
        const PrefabLibrary::CheckScope inCheck(*context_->library);
        for (const auto& entry : record.entries())
            buildChild(*copy, record.rawOf(entry), entry.file, record.path(), record.chain(), record.depth() + 1);
    }
    --checking_;
    // Put back before the fields are set: a reference may make real objects early, and their
    // queued components must not point into `own`, which dies here.
    currentPrefabRoot_ = savedRoot;
    expander_ = savedExpander;
    expander_->setCopiedValues(own.copiedValues());
    // A reference may make objects of another level early: their components
    // join the list after these, for the final pass.
    const std::size_t end = pending_.size();
    for (std::size_t i = from; i < end; ++i) {
        // Copied, not referenced: setting a field may append to pending_ and move its storage.
        const PendingComponent p = pending_[i];
        applyComponentFields(p);
    }
    pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(from), pending_.begin() + static_cast<std::ptrdiff_t>(end));
}

// Makes one waiting child as a load would have, with the record's include path and depth and the
// owner as prefab root. Its components are only queued; their fields are set by the pass that is
// running or by the applyFields() in complete().
SceneObject& SceneBuilder::buildEntry(SceneObject& object, DeferredChildren& record, std::size_t index) {
    DeferredChildren::Entry& entry = record.entries()[index];
    SceneObject* saved = currentPrefabRoot_;
    currentPrefabRoot_ = &object;
    // Marks the queued components as waited, which keeps them from setting class-wide values
    // again.
    ++makingWaiting_;
    SceneObject& made = buildChild(object, record.rawOf(entry), entry.file, record.path(), record.chain(), record.depth() + 1);
    --makingWaiting_;
    currentPrefabRoot_ = saved;
    // Remembered so that later requests return this object instead of making a second one.
    entry.made = &made;
    entry.name = made.name();
    return made;
}

// The name may come from a prefab, so the entry has to be expanded to learn it. It is kept in the
// entry, as each expansion costs time and may add to the copied total.
std::string SceneBuilder::entryName(DeferredChildren& record, std::size_t index) {
    DeferredChildren::Entry& entry = record.entries()[index];
    if (!entry.name) {
        PrefabExpander::Expanded expanded;
        expander_->expand(record.rawOf(entry), record.chain(), "object '" + record.path() + "'", expanded);
        entry.name = nameOf(*expanded.data);
    }
    return *entry.name;
}

// Looks through the entries in file order and builds only the match. Asked for "b" among "a", "b",
// "c", it learns the names of the first two, makes "b" and leaves "c" untouched.
SceneObject* SceneBuilder::madeEarly(SceneObject& object, std::string_view name) {
    auto& record = static_cast<DeferredChildren&>(*object.deferred_);
    for (std::size_t i = 0; i < record.entries().size(); ++i) {
        if (entryName(record, i) != name) continue;
        SceneObject* made = record.entries()[i].made;
        return made ? made : &buildEntry(object, record, i);
    }
    return nullptr;
}

void SceneBuilder::complete(SceneObject& object, DeferredChildren& record) {
    // Objects made earlier keep their identity; the rest join in file order.
    std::unordered_map<const SceneObject*, std::size_t> order;
    for (std::size_t i = 0; i < record.entries().size(); ++i) {
        SceneObject* made = record.entries()[i].made;
        order[made ? made : &buildEntry(object, record, i)] = i;
    }
    // Children made early stand first until now: if "c" was made before the others, c, a, b
    // becomes a, b, c.
    std::stable_sort(object.children_.begin(), object.children_.end(),
                     [&](const auto& a, const auto& b) { return order[a.get()] < order[b.get()]; });
    // Sets the fields of the components the loop above queued.
    applyFields();
}

// ---- fields ---------------------------------------------------------------

SceneObject* SceneBuilder::walk(SceneObject* from, std::string_view path) {
    // An empty path returns the starting object, so "./" means the prefab root itself, and a
    // missing part ends the loop with nullptr.
    while (from && !path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        // While children wait, the built ones may be only a few of them, so the record is asked
        // and makes the named one if needed.
        from = from->childrenDeferred() ? madeEarly(*from, part) : firstChildNamed(from->builtChildren(), part);
        // Must leave before remove_prefix: npos + 1 wraps to 0, so nothing would be cut and the
        // same part would be looked up again one level down.
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return from;
}

SceneObject* SceneBuilder::resolveObject(const std::string& path, std::string& error) {
    SceneObject* found = nullptr;
    if (path == ".") {
        // Outside a prefab this is null and ends in the "no object" error below.
        found = resolveRoot_;
    } else if (path.rfind("./", 0) == 0) {
        if (!resolveRoot_) {
            error = "'" + path + "' is relative, but the object is not inside a prefab";
            return nullptr;
        }
        found = walk(resolveRoot_, std::string_view(path).substr(2));
    } else {
        const auto slash = path.find('/');
        const std::string_view head = std::string_view(path).substr(0, slash);
        // The new scene's roots first, then what survived earlier loads.
        SceneObject* root = firstChildNamed(roots_, head);
        if (!root) root = firstChildNamed(context_->graph->roots(), head);
        // For "a/b/c" the root "a" is found first and walk() gets "b/c"; a root that was not found
        // passes through as null.
        found = slash == std::string::npos ? root : walk(root, std::string_view(path).substr(slash + 1));
    }
    if (!found) error = "no object at '" + path + "'";
    return found;
}

Material* SceneBuilder::resolveMaterial(const std::string& name, std::string& error) {
    for (Material* m : context_->materials)
        if (m->name() == name) return m;
    error = "no material named '" + name + "'";
    return nullptr;
}

// Sets every field one component was given. Setting a field may resolve a path, which may build
// waiting objects and lengthen pending_, so callers pass a copy of the entry.
void SceneBuilder::applyComponentFields(const PendingComponent& p) {
    const std::string where = "object '" + p.objectPath + "', component '" + p.component->typeName() + "'";
    // Set anew for each component, since resolveObject() reads it while field->set() runs.
    resolveRoot_ = p.prefabRoot;
    auto apply = [&](const std::string& key, const json& value, const json& layer) {
        // These keys are handled elsewhere or carry no value for the component.
        if (key == "type" || key == "enabled" || key == "comment" || key.front() == '$') return;
        const std::string& file = originOfKey(layer, key, p.file);
        const FieldInfo* field = p.component->fields().findField(key);
        if (!field) fail(file, where, "unknown field '" + key + "'");
        // The stand-in that checked these children at load set the
        // class-wide values at load, as a whole load would (before the other
        // objects' fields, where a whole load sets them in scene order);
        // setting them again when shown would undo what play changed.
        if (field->isShared && p.waited) return;
        if (field->isShared && p.checking) checkSetShared_ = true;
        // The builder passes itself along so that a field can turn a path or material name into a
        // pointer.
        std::string error = field->set(value, *this);
        if (!error.empty()) fail(file, where + ", field '" + key + "'", error);
    };
    if (p.layers.size() == 1) {
        for (auto it = p.layers.front()->begin(); it != p.layers.front()->end(); ++it) apply(it.key(), it.value(), *p.layers.front());
    } else {
        // Each key once, in key order, with the last layer's value: what a
        // merged copy would hold.
        std::map<std::string, std::pair<const json*, const json*>> values;  // key -> value, layer
        // Later layers overwrite earlier ones: {speed:1,size:3} then {speed:2} gives speed 2 from
        // the second layer and size 3 from the first, each reported against its own layer.
        for (const json* layer : p.layers)
            for (auto it = layer->begin(); it != layer->end(); ++it) values[it.key()] = {&it.value(), layer};
        for (const auto& [key, found] : values) apply(key, *found.first, *found.second);
    }
    // The table is made again if anything asks for it by name later.
    p.component->dropFields();
}

// The second pass. It needs the roots to be built already, because a path to an object not yet in
// roots_ or the graph would fail.
void SceneBuilder::applyFields() {
    // By index: a check or a reference may make more objects that wait.
    for (std::size_t i = 0; i < toCheck_.size(); ++i) check(*toCheck_[i]);
    toCheck_.clear();
    // By index: a reference may make objects early, whose components join the list.
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        // A copy, for the same reason as in check(): the list may grow and move during the call.
        const PendingComponent p = pending_[i];
        applyComponentFields(p);
    }
    pending_.clear();
}

}  // namespace cs
