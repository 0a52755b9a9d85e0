#pragma once
// The live scene tree: roots of the loaded scene plus the survivors of
// earlier loads, the lifecycle bookkeeping of their components, and removal
// at the end of the frame.
#include <functional>
#include <memory>
#include <string_view>
#include <unordered_set>
#include <vector>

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
    void forEachObject(const std::function<void(SceneObject&)>& visit) const;

    // Lifecycle plumbing called by SceneObject.
    void objectActivated(SceneObject& object);    // became active in hierarchy
    void objectDeactivated(SceneObject& object);  // became inactive in hierarchy
    void queueDestroy(SceneObject& object);
    void componentEnabledChanged(Component& component, bool enabled);

    // Frame phases.
    void runPendingStarts();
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

    std::vector<std::unique_ptr<SceneObject>> roots_;
    std::vector<Component*> live_;
    std::vector<Component*> pendingStart_;
    std::vector<SceneObject*> destroyQueue_;
    std::vector<SceneGraphListener*> listeners_;
};

}  // namespace cs
