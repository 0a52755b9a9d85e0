#pragma once
// A scene object: a named node of the scene tree with a transform, a tag, an
// active flag and the components attached to it.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace cs {

class Component;
class DeferredBuild;
class SceneGraph;
class SceneLoader;
class SceneBuilder;
namespace physics {
class PhysicsWorld;
}

class SceneObject {
public:
    SceneObject(SceneGraph& graph, std::string name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    // Identity
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag);
    bool hasTag(std::string_view tag) const { return tag_ == tag; }
    std::string path() const;  // names from the scene root joined by "/"

    // Active state. Showing an object wakes its components the first time
    // and enables them; hiding disables them (and ends trigger overlaps).
    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    // Hierarchy (children in order; index by position).
    SceneObject* parent() const { return parent_; }
    std::size_t childCount() const { return children().size(); }
    SceneObject* child(std::size_t index) const;
    const std::vector<std::unique_ptr<SceneObject>>& children() const {
        ensureBuilt();
        return children_;
    }
    SceneObject* findChild(std::string_view relativePath) const;  // "A/B/C"
    SceneObject& addChild(std::string name);
    // Moves this object under another parent (nullptr: a scene root), keeping
    // its world pose.
    void setParent(SceneObject* newParent);

    // Transform. Local values are relative to the parent; world values are
    // composed on demand.
    const Vec3& localPosition() const { return localPosition_; }
    const Quat& localRotation() const { return localRotation_; }
    const Vec3& localScale() const { return localScale_; }
    void setLocalPosition(const Vec3& p);
    void setLocalRotation(const Quat& q);
    void setLocalScale(const Vec3& s);
    Vec3 position() const;
    Quat rotation() const;
    void setPosition(const Vec3& world);
    void setRotation(const Quat& world);
    Mat4 localToWorld() const;
    Vec3 forward() const;  // +Z of the object in world space
    Vec3 right() const;    // +X
    Vec3 up() const;       // +Y
    // Turns the object so that its forward axis points at target, keeping its
    // up axis as close to worldUp as possible.
    void lookAt(const Vec3& target, const Vec3& worldUp = kWorldUp);
    // Turns about one of its own axes by degrees.
    void rotateAboutOwnAxis(const Vec3& axis, float degrees);
    // Changes whenever code (not physics) moves the object or an ancestor.
    std::uint64_t moveCounter() const;

    // Components
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    template <class T>
    T* get() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* getInChildren() const {
        if (auto* t = get<T>()) return t;
        for (const auto& ch : children())
            if (auto* t = ch->getInChildren<T>()) return t;
        return nullptr;
    }
    Component* getByTypeName(std::string_view typeName) const;
    // Attaches a component of a registered type (nullptr if unknown).
    Component* addComponent(std::string_view typeName);
    template <class T>
    T& add() {
        auto owned = std::make_unique<T>();
        T& ref = *owned;
        static_cast<Component&>(ref).setFrameHooks(frameHooksOf<T>());
        attach(std::move(owned));
        return ref;
    }

    // Lifetime
    void keepAcrossLoads();  // survives scene loads (must be a scene root)
    bool survivesLoads() const { return survives_; }
    void destroy();          // removed at the end of the frame
    bool destroyPending() const { return destroyPending_; }

private:
    // The scene graph builds, links, wakes and removes objects; the loader
    // fills them; physics writes the poses it simulated.
    friend class Component;
    friend class SceneGraph;
    friend class SceneLoader;
    friend class SceneBuilder;
    friend class physics::PhysicsWorld;

    // A hidden object's children may wait to be made until first needed
    // (see engine/scene/DeferredBuild.h); every way in from outside makes
    // them first. Made lazily from const readers too: to a reader the
    // children were always there.
    void ensureBuilt() const {
        if (deferred_) buildDeferred();
    }
    void buildDeferred() const;
    void deferChildren(std::unique_ptr<DeferredBuild> build);
    void buildWholeTree();
    bool childrenDeferred() const { return deferred_ != nullptr; }
    // The children made so far, without making the rest: for the engine's
    // own walks that skip hidden subtrees anyway, and for teardown.
    const std::vector<std::unique_ptr<SceneObject>>& builtChildren() const { return children_; }

    SceneGraph& graph() const { return graph_; }
    // Attaches a bound component; wake=false while a scene is being built.
    void attach(std::unique_ptr<Component> component, bool wake = true);
    void markHierarchyDestroyed();
    void wakeIfActive();
    void notifyActiveChanged(bool nowActive);
    // Sets the kept activity of this subtree from the parent's, without
    // telling components; true when this object's changed.
    bool recacheActivity();
    void cacheActivity(bool active);
    std::unique_ptr<SceneObject> releaseChild(SceneObject* child);
    void setParentRaw(SceneObject* parent) {
        parent_ = parent;
        posed();
    }
    void adoptChild(std::unique_ptr<SceneObject> child);
    // Sets the world pose without counting as a move by code.
    void setPoseFromPhysics(const Vec3& world, const Quat& rotation);
    void touchMoved();
    // Any change of the local pose, by code or by physics.
    void posed();
    // The newest pose stamp of this object and its ancestors.
    std::uint64_t chainPoseStamp() const;

    SceneGraph& graph_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool active_ = true;
    bool activeInHierarchy_ = true;  // active_ here and in every ancestor, kept up to date
    bool survives_ = false;
    bool destroyPending_ = false;
    SceneObject* parent_ = nullptr;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    std::unique_ptr<DeferredBuild> deferred_;
    Vec3 localPosition_{0.0f};
    Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 localScale_{1.0f};
    std::uint64_t moveCounter_ = 0;
    // The world matrix is kept until this object or an ancestor changes
    // pose or parent: each change takes a new stamp from the scene graph's
    // clock, and the kept matrix holds while no stamp in the chain is newer.
    std::uint64_t poseStamp_;
    mutable std::uint64_t worldStamp_ = 0;
    mutable Mat4 world_{1.0f};
};

}  // namespace cs
