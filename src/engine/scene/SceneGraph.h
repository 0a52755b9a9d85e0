#pragma once
// The live scene tree: roots of the loaded scene plus the survivors of
// earlier loads, the lifecycle bookkeeping of their components, and removal
// at the end of the frame.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/scene/PhaseList.h"
#include "platform/Component.h"
#include "platform/SceneObject.h"

namespace cs {

class Component;

// Backends that keep their own state per object (physics bodies, voices)
// hear about removals before the object is gone.
class SceneGraphListener {
public:
    virtual ~SceneGraphListener() = default;
    virtual void objectRemoving(SceneObject& object) = 0;
};

class SceneGraph {
public:
    SceneGraph();
    ~SceneGraph();

    SceneObject& createRoot(std::string name);
    const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }
    void adoptRoots(std::vector<std::unique_ptr<SceneObject>> roots);
    void adoptRoot(std::unique_ptr<SceneObject> root);
    std::unique_ptr<SceneObject> releaseRoot(SceneObject* root);

    SceneObject* find(std::string_view path) const;
    SceneObject* findWithTag(std::string_view tag) const;
    std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;
    // The active objects with a tag, in tree order; kept until the tree,
    // an activity, a tag or a component's enabled state next changes.
    const std::vector<SceneObject*>& activeWithTag(std::string_view tag) const;
    // Every object in tree order, except the children of a hidden object
    // that have not been made yet: they have never been shown, and making
    // them for a walk would undo the saving.
    void forEachObject(const std::function<void(SceneObject&)>& visit) const;
    // An object's children made so far, for engine walks that must not
    // make waiting ones.
    static const std::vector<std::unique_ptr<SceneObject>>& builtChildren(const SceneObject& object) {
        return object.builtChildren();
    }

    // Counts changes to the tree's shape, activity, tags, components and
    // their enabled states: what is derived from those is still good while
    // this stays the same.
    std::uint64_t structureVersion() const { return structureVersion_; }
    void structureChanged() { ++structureVersion_; }
    // The clock objects stamp their pose changes with (see SceneObject).
    std::uint64_t poseClock() const { return poseClock_; }
    std::uint64_t nextPoseStamp() { return ++poseClock_; }

    // Lifecycle plumbing called by SceneObject.
    void objectActivated(SceneObject& object);    // became active in hierarchy
    void objectDeactivated(SceneObject& object);  // became inactive in hierarchy
    void queueDestroy(SceneObject& object);
    void componentEnabledChanged(Component& component, bool enabled);

    // Frame phases.
    void runPendingStarts();
    // Calls one hook on the components whose type overrides it and that
    // run now (started, enabled, in an active object), in wake order.
    void runHook(FrameHook hook);
    // Every started component that runs now, in wake order.
    void forEachLive(const std::function<void(Component&)>& visit);
    const std::vector<Component*>& liveComponents() const { return live_; }
    void processDestroys();
    // Removes every object that does not survive loads.
    void unloadScene();
    // Wakes every active object of the given roots, in tree order.
    void wakeRoots(const std::vector<SceneObject*>& roots);

    void addListener(SceneGraphListener* listener) { listeners_.push_back(listener); }
    void removeListener(SceneGraphListener* listener);
    std::function<void(Component&)> onComponentRemoved;  // the scheduler drops its sequences

private:
    // Ends the components of these objects (and their subtrees) and frees them.
    void removeObjects(const std::vector<SceneObject*>& objects);
    void forgetComponents(SceneObject& object, std::unordered_set<const Component*>& gone);
    // Enable and disable notifications, which also move the component in
    // and out of the hook lists.
    void notifyEnabled(Component& component);
    void notifyDisabled(Component& component);
    void joinHookLists(Component& component);
    void leaveHookLists(Component& component);
    PhaseList& hookList(FrameHook hook);

    struct TagQuery {
        std::uint64_t version = 0;
        std::vector<SceneObject*> found;
    };

    std::vector<std::unique_ptr<SceneObject>> roots_;
    std::vector<Component*> live_;
    std::vector<Component*> pendingStart_;
    std::vector<SceneObject*> destroyQueue_;
    std::vector<SceneGraphListener*> listeners_;
    std::array<PhaseList, 3> hookLists_;  // update, lateUpdate, fixedUpdate
    std::uint64_t nextWakeOrder_ = 1;
    std::uint64_t structureVersion_ = 1;
    std::uint64_t poseClock_ = 0;
    mutable std::map<std::string, TagQuery, std::less<>> tagQueries_;
};

}  // namespace cs
