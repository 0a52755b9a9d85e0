/*
 * Keeps one node of the scene tree: its parent and children, its activity, its local pose and the
 * components it owns. Changes are made here and then reported to the SceneGraph, which counts
 * structure changes and is told when an object starts or stops being active. Activity is settled
 * for a whole subtree before the components hear of it. World poses are worked out on request
 * along the parent chain, and the matrix is cached against the graph's pose clock. Children may
 * wait in a deferred build, which showing the object or keeping it across loads runs.
 */
#include "platform/SceneObject.h"

#include <algorithm>

#include "engine/scene/DeferredBuild.h"
#include "engine/scene/SceneGraph.h"
#include "platform/Component.h"
#include "platform/ComponentRegistry.h"

namespace cs {

SceneObject::SceneObject(SceneGraph& graph, std::string name)
    : graph_(graph), name_(std::move(name)), poseStamp_(graph.nextPoseStamp()) {}

SceneObject::~SceneObject() = default;

void SceneObject::setTag(std::string tag) {
    tag_ = std::move(tag);
    graph_.structureChanged();
}

std::string SceneObject::path() const {
    if (!parent_) return name_;
    return parent_->path() + "/" + name_;
}

void SceneObject::buildDeferred() const {
    // Taken first: the build reads this object's children as a built one.
    std::unique_ptr<DeferredBuild> build = std::move(const_cast<SceneObject*>(this)->deferred_);
    // With deferred_ already empty the build cannot start a second time, and the local frees it on
    // return.
    build->build(*const_cast<SceneObject*>(this));
}

void SceneObject::deferChildren(std::unique_ptr<DeferredBuild> build) { deferred_ = std::move(build); }

// Under a hidden parent only the object's own switch changes: recacheActivity() finds no
// difference and nobody is notified.
void SceneObject::setActive(bool active) {
    if (active_ == active) return;
    // Shown for the first time: its children wake as if they had been
    // there since the load.
    if (active) ensureBuilt();
    active_ = active;
    // Counted before any hook runs, so a tag query made inside a hook does not get the list from
    // before the change.
    graph_.structureChanged();
    if (recacheActivity()) notifyActiveChanged(activeInHierarchy_);
}

// A child whose own switch is off is skipped with its subtree: it is inactive whatever happens
// above it.
void SceneObject::cacheActivity(bool active) {
    activeInHierarchy_ = active;
    for (auto& ch : children_)
        if (ch->active_) ch->cacheActivity(active);
}

// Reads the parent's cached value, so the parent must be up to date first. Returns whether this
// object's value changed, which tells the caller to notify.
bool SceneObject::recacheActivity() {
    const bool now = active_ && (!parent_ || parent_->activeInHierarchy_);
    if (now == activeInHierarchy_) return false;
    cacheActivity(now);
    return true;
}

void SceneObject::notifyActiveChanged(bool nowActive) {
    if (nowActive)
        graph_.objectActivated(*this);
    else
        graph_.objectDeactivated(*this);
    // By index, with the size read each round, because a hook may add children and move the
    // vector's storage.
    for (std::size_t i = 0; i < children_.size(); ++i) {
        SceneObject& ch = *children_[i];
        // A hook above may have hidden or shown this child meanwhile; then
        // its own setActive has told its components already.
        if (ch.active_ && ch.activeInHierarchy_ == nowActive) ch.notifyActiveChanged(nowActive);
    }
}

void SceneObject::wakeIfActive() {
    if (activeInHierarchy()) notifyActiveChanged(true);
}

SceneObject* SceneObject::child(std::size_t index) const {
    const auto& all = children();
    return index < all.size() ? all[index].get() : nullptr;
}

// Walks one name at a time: "a/b" looks for "a" here, then for "b" under it. The first child with
// a matching name wins, and an empty path gives this object itself.
SceneObject* SceneObject::findChild(std::string_view relativePath) const {
    const SceneObject* current = this;
    while (!relativePath.empty()) {
        const auto slash = relativePath.find('/');
        const std::string_view part = relativePath.substr(0, slash);
        const SceneObject* next = nullptr;
        for (const auto& ch : current->children())
            if (ch->name_ == part) { next = ch.get(); break; }
        if (!next) return nullptr;
        current = next;
        if (slash == std::string_view::npos) break;
        relativePath.remove_prefix(slash + 1);
    }
    return const_cast<SceneObject*>(current);
}

SceneObject& SceneObject::addChild(std::string name) {
    auto owned = std::make_unique<SceneObject>(graph_, std::move(name));
    owned->parent_ = this;
    // Copied without a notification, since a new child has no components to tell.
    owned->activeInHierarchy_ = activeInHierarchy_;
    graph_.structureChanged();
    SceneObject& ref = *owned;
    children_.push_back(std::move(owned));
    return ref;
}

// Does not notify components; setParent() does that once the move is complete. The parent is set
// first because recacheActivity() reads it. The new stamp is needed since the new chain may hold
// only old stamps, and the matrix cached under the former parent would then pass as current.
void SceneObject::adoptChild(std::unique_ptr<SceneObject> child) {
    child->parent_ = this;
    child->posed();
    child->recacheActivity();
    graph_.structureChanged();
    children_.push_back(std::move(child));
}

// Hands ownership to the caller, or returns null when the object is not a direct child.
std::unique_ptr<SceneObject> SceneObject::releaseChild(SceneObject* child) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == child; });
    if (it == children_.end()) return nullptr;
    auto owned = std::move(*it);
    children_.erase(it);
    owned->parent_ = nullptr;
    owned->posed();
    owned->recacheActivity();
    graph_.structureChanged();
    return owned;
}

void SceneObject::setParent(SceneObject* newParent) {
    if (newParent == parent_) return;
    // Taken before the release, which changes all three. Comparing only start and end also hides
    // the step between: an object moved from one hidden parent to another is briefly active as a
    // root, yet no hook runs.
    const bool wasActive = activeInHierarchy_;
    const Vec3 worldPos = position();
    const Quat worldRot = rotation();
    std::unique_ptr<SceneObject> self;
    if (parent_) {
        self = parent_->releaseChild(this);
    } else {
        self = graph_.releaseRoot(this);
    }
    if (!self) return;
    if (newParent)
        newParent->adoptChild(std::move(self));
    else
        graph_.adoptRoot(std::move(self));
    // Keeps the world position and rotation by giving new local ones: at world x = 5 under a plain
    // parent at x = 3, local x becomes 2. The local scale is left as it was.
    setPosition(worldPos);
    setRotation(worldRot);
    // Moving under a hidden parent hides it, as hiding the parent would.
    if (activeInHierarchy_ != wasActive) notifyActiveChanged(activeInHierarchy_);
}

void SceneObject::touchMoved() {
    ++moveCounter_;
    posed();
}

void SceneObject::posed() { poseStamp_ = graph_.nextPoseStamp(); }

// The newest stamp among this object and its ancestors, so moving a parent outdates its
// descendants without visiting them.
std::uint64_t SceneObject::chainPoseStamp() const {
    std::uint64_t newest = 0;
    for (const SceneObject* o = this; o; o = o->parent_) newest = std::max(newest, o->poseStamp_);
    return newest;
}

// Summed up the chain, so an ancestor's move shows too. Poses set by setPoseFromPhysics() are not
// counted.
std::uint64_t SceneObject::moveCounter() const {
    std::uint64_t sum = 0;
    for (const SceneObject* o = this; o; o = o->parent_) sum += o->moveCounter_;
    return sum;
}

void SceneObject::setLocalPosition(const Vec3& p) { localPosition_ = p; touchMoved(); }
void SceneObject::setLocalRotation(const Quat& q) { localRotation_ = glm::normalize(q); touchMoved(); }
void SceneObject::setLocalScale(const Vec3& s) { localScale_ = s; touchMoved(); }

Mat4 SceneObject::localToWorld() const {
    // A matrix built at clock 12 stays good when an unrelated object takes stamp 13, but is
    // rebuilt once an ancestor takes 14.
    if (chainPoseStamp() <= worldStamp_) return world_;
    const Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                       glm::scale(Mat4(1.0f), localScale_);
    world_ = parent_ ? parent_->localToWorld() * local : local;
    worldStamp_ = graph_.poseClock();
    return world_;
}

// Needs only the parent's matrix: an object's own rotation and scale do not move its origin.
Vec3 SceneObject::position() const {
    if (!parent_) return localPosition_;
    return Vec3(parent_->localToWorld() * Vec4(localPosition_, 1.0f));
}

Quat SceneObject::rotation() const {
    if (!parent_) return localRotation_;
    return parent_->rotation() * localRotation_;
}

void SceneObject::setPosition(const Vec3& world) {
    if (!parent_) {
        setLocalPosition(world);
        return;
    }
    setLocalPosition(Vec3(glm::inverse(parent_->localToWorld()) * Vec4(world, 1.0f)));
}

void SceneObject::setRotation(const Quat& world) {
    if (!parent_) {
        setLocalRotation(world);
        return;
    }
    // World rotation is parent * local, so the parent's inverse goes on the left.
    setLocalRotation(glm::inverse(parent_->rotation()) * world);
}

// Writes the fields directly, so the pose gets a new stamp but moveCounter() stays the same. When
// a parent and its child are both posed, the parent must come first, or its later move carries the
// child along.
void SceneObject::setPoseFromPhysics(const Vec3& world, const Quat& rot) {
    posed();
    if (!parent_) {
        localPosition_ = world;
        localRotation_ = glm::normalize(rot);
        return;
    }
    localPosition_ = Vec3(glm::inverse(parent_->localToWorld()) * Vec4(world, 1.0f));
    localRotation_ = glm::normalize(glm::inverse(parent_->rotation()) * rot);
}

Vec3 SceneObject::forward() const { return rotation() * Vec3(0.0f, 0.0f, 1.0f); }
Vec3 SceneObject::up() const { return rotation() * Vec3(0.0f, 1.0f, 0.0f); }
// Objects face +Z with +Y up, so their right-hand side is -X.
Vec3 SceneObject::right() const { return rotation() * Vec3(-1.0f, 0.0f, 0.0f); }

void SceneObject::lookAt(const Vec3& target, const Vec3& worldUp) {
    const Vec3 dir = target - position();
    // Squared length: a target within a millionth of a unit gives no usable direction, and the
    // rotation is kept.
    if (glm::dot(dir, dir) < 1e-12f) return;
    const Vec3 f = glm::normalize(dir);
    Vec3 x = glm::cross(worldUp, f);
    if (glm::dot(x, x) < 1e-12f) x = glm::cross(Vec3(0.0f, 0.0f, 1.0f), f);  // looking straight up or down
    x = glm::normalize(x);
    const Vec3 y = glm::cross(f, x);
    // The columns are the object's axes in world space, with +Z on the target. For f = +Z and
    // worldUp = +Y, x is +X and y is +Y, which is no rotation.
    setRotation(glm::quat_cast(glm::mat3(x, y, f)));
}

void SceneObject::rotateAboutOwnAxis(const Vec3& axis, float degrees) {
    if (glm::dot(axis, axis) < 1e-12f) return;
    // Multiplied on the right, the turn is about the object's own axis; on the left it would be
    // about the parent's.
    setLocalRotation(localRotation_ * glm::angleAxis(glm::radians(degrees), glm::normalize(axis)));
}

Component* SceneObject::getByTypeName(std::string_view typeName) const {
    for (const auto& c : components_)
        if (c->typeName() == typeName) return c.get();
    return nullptr;
}

// Returns null for a type the registry cannot create. The component is bound and stored before the
// graph is told, so it is complete when woken; in an inactive object it waits for activation.
Component* SceneObject::addComponent(std::string_view typeName) {
    auto c = ComponentRegistry::process().create(typeName);
    if (!c) return nullptr;
    Component* raw = c.get();
    raw->bind(*this, std::string(typeName));
    components_.push_back(std::move(c));
    graph_.structureChanged();
    if (activeInHierarchy()) graph_.objectActivated(*this);
    return raw;
}

void SceneObject::attach(std::unique_ptr<Component> component, bool wake) {
    Component* raw = component.get();
    if (raw->typeName().empty()) raw->bind(*this, "");
    components_.push_back(std::move(component));
    graph_.structureChanged();
    // A component that has already awoken is not announced again.
    if (wake && activeInHierarchy() && !raw->awoken()) graph_.objectActivated(*this);
}

void SceneObject::buildWholeTree() {
    ensureBuilt();
    for (const auto& ch : children_) ch->buildWholeTree();
}

void SceneObject::keepAcrossLoads() {
    // Only whole trees survive: keep the root this object belongs to. What
    // outlives the scene must not wait on the files it came from.
    SceneObject* root = this;
    while (root->parent_) root = root->parent_;
    // Built before marking, and from the root down, so waiting children of siblings are made too.
    root->buildWholeTree();
    root->survives_ = true;
}

// Only marks and queues; the object stays in the tree for now. A descendant marked along with it
// returns early from its own destroy() and is not queued separately.
void SceneObject::destroy() {
    if (destroyPending_) return;
    graph_.structureChanged();
    markHierarchyDestroyed();
    graph_.queueDestroy(*this);
}

void SceneObject::markHierarchyDestroyed() {
    destroyPending_ = true;
    for (auto& ch : children_) ch->markHierarchyDestroyed();
}

}  // namespace cs
