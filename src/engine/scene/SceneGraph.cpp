/*
 * Owns the root objects and runs the lifecycle of the components below them. Activating an object
 * wakes and enables its components; one not yet started waits for runPendingStarts, which then
 * puts it on the hook lists that runHook walks. Destruction is queued as well: processDestroys
 * calls the last hooks, clears the bare pointers kept here and frees the objects at the end. Hooks
 * may change the scene in the middle of these loops, so flags are set before a hook is called, and
 * loops go by index or over a batch swapped out beforehand.
 */
#include "engine/scene/SceneGraph.h"

#include <algorithm>
#include <unordered_set>

#include "platform/Component.h"
#include "platform/Log.h"

namespace cs {

SceneGraph::SceneGraph() = default;

SceneGraph::~SceneGraph() {
    // Tear down without lifecycle calls: the process (or test) is ending.
    live_.clear();
    // These lists hold bare pointers to components that belong to the objects, so they are emptied
    // before the roots go.
    pendingStart_.clear();
    for (PhaseList& list : hookLists_) list.clear();
    roots_.clear();
}

SceneObject& SceneGraph::createRoot(std::string name) {
    structureChanged();
    roots_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
    return *roots_.back();
}

void SceneGraph::adoptRoots(std::vector<std::unique_ptr<SceneObject>> roots) {
    for (auto& r : roots) adoptRoot(std::move(r));
}

void SceneGraph::adoptRoot(std::unique_ptr<SceneObject> root) {
    root->setParentRaw(nullptr);
    // Comes after the parent is cleared, so that the activity is worked out for a root and not for
    // a child of the former parent.
    root->recacheActivity();
    structureChanged();
    roots_.push_back(std::move(root));
}

// Passes ownership to the caller; dropping the result destroys the object and all below it. Gives
// nullptr when the object is not a root.
std::unique_ptr<SceneObject> SceneGraph::releaseRoot(SceneObject* root) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](const auto& r) { return r.get() == root; });
    if (it == roots_.end()) return nullptr;
    auto owned = std::move(*it);
    roots_.erase(it);
    structureChanged();
    return owned;
}

// For "a/b/c" the first root named "a" is asked for "b/c". That root decides the result: a later
// root of the same name is not tried.
SceneObject* SceneGraph::find(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (const auto& r : roots_) {
        if (r->name() != head) continue;
        if (slash == std::string_view::npos) return r.get();
        return r->findChild(path.substr(slash + 1));
    }
    return nullptr;
}

namespace {
template <class Visit>
bool visitTree(SceneObject& o, Visit& visit) {
    // False ends the whole walk, not just this branch.
    if (!visit(o)) return false;
    // The size and the child are read anew at each step, since a visit may add children and so
    // move the list.
    for (std::size_t i = 0; i < SceneGraph::builtChildren(o).size(); ++i)
        if (!visitTree(*SceneGraph::builtChildren(o)[i], visit)) return false;
    return true;
}
// Tag lookups skip inactive objects and whole subtrees that are inactive.
template <class Visit>
bool visitActive(SceneObject& o, Visit& visit) {
    // True skips this subtree but lets the walk go on with the siblings. As the walk starts at the
    // roots, testing each object's own flag on the way down covers its ancestors too.
    if (!o.activeSelf() || o.destroyPending()) return true;
    if (!visit(o)) return false;
    for (std::size_t i = 0; i < SceneGraph::builtChildren(o).size(); ++i)
        if (!visitActive(*SceneGraph::builtChildren(o)[i], visit)) return false;
    return true;
}
}  // namespace

const std::vector<SceneObject*>& SceneGraph::activeWithTag(std::string_view tag) const {
    auto it = tagQueries_.find(tag);
    if (it == tagQueries_.end()) it = tagQueries_.emplace(std::string(tag), TagQuery{}).first;
    TagQuery& query = it->second;
    // The walk is repeated only after the structure version has moved on; until then each lookup
    // of this tag returns the stored list. The reference is therefore good for reading at once,
    // not for keeping across scene changes.
    if (query.version != structureVersion_) {
        query.found.clear();
        auto visit = [&](SceneObject& o) {
            if (o.tag() == tag) query.found.push_back(&o);
            return true;
        };
        for (const auto& r : roots_) visitActive(*r, visit);
        query.version = structureVersion_;
    }
    return query.found;
}

SceneObject* SceneGraph::findWithTag(std::string_view tag) const {
    const auto& found = activeWithTag(tag);
    return found.empty() ? nullptr : found.front();
}

// Returns a copy, so a caller can change the scene while going through it, even if that makes the
// cached list be filled again.
std::vector<SceneObject*> SceneGraph::findAllWithTag(std::string_view tag) const { return activeWithTag(tag); }

void SceneGraph::forEachObject(const std::function<void(SceneObject&)>& visitor) const {
    auto visit = [&](SceneObject& o) { visitor(o); return true; };
    for (std::size_t i = 0; i < roots_.size(); ++i) visitTree(*roots_[i], visit);
}

PhaseList& SceneGraph::hookList(FrameHook hook) {
    switch (hook) {
        case FrameHook::Update: return hookLists_[0];
        case FrameHook::LateUpdate: return hookLists_[1];
        case FrameHook::FixedUpdate: break;
    }
    return hookLists_[2];
}

void SceneGraph::joinHookLists(Component& c) {
    // One on its way out never comes back, even if its onDestroy enables it.
    if (c.object().destroyPending()) return;
    for (FrameHook hook : {FrameHook::Update, FrameHook::LateUpdate, FrameHook::FixedUpdate})
        if (has(c.frameHooks(), hook)) hookList(hook).add(c, c.wakeOrder());
}

void SceneGraph::leaveHookLists(Component& c) {
    // PhaseList::remove ignores a component that is not in the list, so there is no need to ask
    // which hooks this one has.
    for (PhaseList& list : hookLists_) list.remove(c, c.wakeOrder());
}

void SceneGraph::notifyEnabled(Component& c) {
    // Set before onEnable, so that a component disabling itself there counts as notified and gets
    // its onDisable.
    c.setEnableNotified(true);
    c.onEnable();
    // One not yet started joins the hook lists only after its start(), so no frame hook runs
    // before that.
    if (!c.started())
        pendingStart_.push_back(&c);
    else if (c.enableNotified())  // onEnable may have disabled it again
        joinHookLists(c);
}

void SceneGraph::notifyDisabled(Component& c) {
    c.setEnableNotified(false);
    // Done before onDisable: should that hook enable the component again, the new place in the
    // lists is not taken away afterwards.
    leaveHookLists(c);
    c.onDisable();
}

void SceneGraph::objectActivated(SceneObject& object) {
    if (object.destroyPending()) return;
    // Index loop: a hook may add components to this very object.
    for (std::size_t i = 0; i < object.components().size(); ++i) {
        Component& c = *object.components()[i];
        if (!c.awoken()) {
            // Marked before awake() runs, so that activating the object again from inside it does
            // not wake the component twice.
            c.markAwoken();
            // Numbers only rise and each is given once, which the hook lists rely on both for
            // their order and to tell members apart.
            c.setWakeOrder(nextWakeOrder_++);
            live_.push_back(&c);
            c.awake();
            // awake() may have hidden or destroyed its own object. The components after this one
            // are then left alone, and wake when the object is next activated.
            if (object.destroyPending() || !object.activeInHierarchy()) return;
        }
        // If awake() switched the component off and on, componentEnabledChanged has notified it
        // already, and the flag prevents a second onEnable.
        if (c.enabled() && !c.enableNotified()) notifyEnabled(c);
    }
}

void SceneGraph::objectDeactivated(SceneObject& object) {
    for (std::size_t i = 0; i < object.components().size(); ++i) {
        Component& c = *object.components()[i];
        if (c.enableNotified()) notifyDisabled(c);
    }
}

void SceneGraph::componentEnabledChanged(Component& c, bool enabled) {
    structureChanged();
    // Until the object is active and the component awake, only the enabled flag changes;
    // objectActivated reads it when the time comes.
    if (!c.object().activeInHierarchy() || !c.awoken()) return;
    if (enabled && !c.enableNotified())
        notifyEnabled(c);
    else if (!enabled && c.enableNotified())
        notifyDisabled(c);
}

// Only queued: the object stays in the tree until processDestroys runs.
void SceneGraph::queueDestroy(SceneObject& object) { destroyQueue_.push_back(&object); }

void SceneGraph::runPendingStarts() {
    // Starts may show objects whose components then also want a start this frame.
    while (!pendingStart_.empty()) {
        std::vector<Component*> batch;
        // Swapping leaves an empty queue for the starts to fill, so the batch does not move under
        // the loop; the outer loop then takes what was added.
        batch.swap(pendingStart_);
        for (Component* c : batch) {
            // A component enabled, disabled and enabled again before its start is queued twice,
            // and the started check drops the second entry. One that is disabled now is dropped
            // too, and notifyEnabled queues it again later.
            if (!c || c->started() || !c->isActiveAndEnabled()) continue;
            // Marked first: if start() turns the component off and on, notifyEnabled then puts it
            // straight on the hook lists instead of queueing another start.
            c->markStarted();
            c->start();
            // start() may have disabled it. If it is on the lists already, adding it again changes
            // nothing.
            if (c->enableNotified()) joinHookLists(*c);
        }
    }
}

void SceneGraph::runHook(FrameHook hook) {
    // One disabled or hidden by an earlier hook has left the list already;
    // one destroyed stays in it until the end of the frame, so it is checked.
    auto run = [hook](Component& c) {
        if (!c.isActiveAndEnabled()) return;
        switch (hook) {
            case FrameHook::Update: c.update(); break;
            case FrameHook::LateUpdate: c.lateUpdate(); break;
            case FrameHook::FixedUpdate: c.fixedUpdate(); break;
        }
    };
    hookList(hook).forEach(run);
}

void SceneGraph::forEachLive(const std::function<void(Component&)>& visit) {
    // The count is fixed at the start, so components that wake during the visits are not visited
    // this time.
    const std::size_t n = live_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = live_[i];
        if (c && c->started() && c->isActiveAndEnabled()) visit(*c);
    }
}

// Goes through the children before the object's own components. Each component gets onDisable if
// it was enabled, then onDestroy if it ever woke, then the removal callback; its memory stays
// valid through all of these, as nothing is freed here.
void SceneGraph::forgetComponents(SceneObject& object, std::unordered_set<const Component*>& gone) {
    for (auto& ch : object.builtChildren()) forgetComponents(*ch, gone);
    for (auto& c : object.components()) {
        if (c->enableNotified()) notifyDisabled(*c);
        leaveHookLists(*c);
        if (c->awoken()) c->onDestroy();
        if (onComponentRemoved) onComponentRemoved(*c);
        gone.insert(c.get());
    }
}

void SceneGraph::removeObjects(const std::vector<SceneObject*>& objects) {
    structureChanged();
    std::unordered_set<const Component*> gone;
    for (SceneObject* o : objects) {
        for (auto* l : listeners_) l->objectRemoving(*o);
        forgetComponents(*o, gone);
    }
    // Collecting first and purging once takes one pass over each list for the whole batch, instead
    // of one per component.
    auto isGone = [&](const Component* c) { return c == nullptr || gone.count(c) != 0; };
    live_.erase(std::remove_if(live_.begin(), live_.end(), isGone), live_.end());
    pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(), isGone), pendingStart_.end());
    // Freed last, once neither live_ nor pendingStart_ points at the components any more.
    for (SceneObject* o : objects) {
        if (SceneObject* parent = o->parent())
            parent->releaseChild(o);  // destroys it
        else
            releaseRoot(o);
    }
}

void SceneGraph::processDestroys() {
    // Hooks called during removal may queue further objects, so this repeats until the queue stays
    // empty.
    while (!destroyQueue_.empty()) {
        std::vector<SceneObject*> batch;
        batch.swap(destroyQueue_);
        // An object whose ancestor goes in the same batch goes with it.
        const std::unordered_set<SceneObject*> queued(batch.begin(), batch.end());
        std::vector<SceneObject*> tops;
        for (SceneObject* o : batch) {
            bool underQueued = false;
            // With A and its child B both queued, only A becomes a top. Removing B separately
            // would run its hooks twice and touch an object that went with A.
            for (SceneObject* p = o->parent(); p && !underQueued; p = p->parent()) underQueued = queued.count(p) != 0;
            if (!underQueued) tops.push_back(o);
        }
        removeObjects(tops);
    }
}

void SceneGraph::unloadScene() {
    destroyQueue_.clear();
    // Collected first, because removeObjects takes roots out of roots_, which would upset a loop
    // over it.
    std::vector<SceneObject*> doomed;
    for (auto& r : roots_)
        if (!r->survivesLoads() || r->destroyPending()) doomed.push_back(r.get());
    // All are marked before the first is removed, so a hook of one doomed root already sees the
    // others as going.
    for (SceneObject* o : doomed) o->markHierarchyDestroyed();
    removeObjects(doomed);
    processDestroys();
}

// Kept apart from adoptRoots, so that a whole set of roots can be in the graph before the first of
// them is woken.
void SceneGraph::wakeRoots(const std::vector<SceneObject*>& roots) {
    for (SceneObject* r : roots) r->wakeIfActive();
}

// Does nothing for a listener that is not registered. Must not be called from objectRemoving,
// since removeObjects is then looping over this same list.
void SceneGraph::removeListener(SceneGraphListener* listener) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

}  // namespace cs
