#pragma once
// Rigid bodies and box colliders. These components hold the wanted state;
// the physics backend picks changes up before each step and writes poses and
// velocities back after it.
#include <cstdint>

#include "platform/Component.h"
#include "platform/Math.h"

// Notifications: onTriggerEnter/onTriggerExit(other) reach the components of
// both objects of an overlapping pair (the object carrying each collider, and
// the body it belongs to when that is another object); `other` is the object
// carrying the other collider. onCollisionEnter(other) reaches the bodies (or
// static colliders) of a new contact between solids, with the other body's
// object as `other` (or the other collider's object when it has no body); at
// least one of the two must be a moving, non-kinematic body. Like a finger on
// a button, they reach disabled components too: only inactive objects are
// deaf.

namespace cs {

namespace physics {
class BodyRegistry;
class PhysicsWorld;
}  // namespace physics

// A body's or collider's place in the physics, handed out when its object
// first wakes and given up when it goes.
class PhysicsHandle {
public:
    PhysicsHandle() = default;
    PhysicsHandle(PhysicsHandle&& other) noexcept;
    PhysicsHandle& operator=(PhysicsHandle&& other) noexcept;
    PhysicsHandle(const PhysicsHandle&) = delete;
    PhysicsHandle& operator=(const PhysicsHandle&) = delete;
    ~PhysicsHandle() { reset(); }
    void reset();
    explicit operator bool() const { return registry_ != nullptr; }

private:
    friend class physics::BodyRegistry;
    PhysicsHandle(physics::BodyRegistry& registry, std::uint32_t id) : registry_(&registry), id_(id) {}

    physics::BodyRegistry* registry_ = nullptr;
    std::uint32_t id_ = 0;
};

class RigidBody : public Component {
public:
    void declare(Fields& f) override;
    void awake() override;
    void onDestroy() override { handle_.reset(); }

    float mass() const { return mass_; }
    bool isKinematic() const { return kinematic_; }
    // A kinematic body is frozen out of physics: it stops at once and only
    // moves where code puts it.
    void setKinematic(bool kinematic);
    float drag() const { return drag_; }
    void setDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    bool useGravity() const { return useGravity_; }

    Vec3 velocity() const { return velocity_; }
    Vec3 angularVelocity() const { return angularVelocity_; }
    void setVelocity(const Vec3& v);
    void setAngularVelocity(const Vec3& w);

private:
    // Physics picks changes and velocity requests up before a step and
    // reports the motion after it.
    friend class physics::PhysicsWorld;
    std::uint64_t changeCounter() const { return changes_; }
    void reportMotion(const Vec3& v, const Vec3& w) { velocity_ = v; angularVelocity_ = w; }
    bool takeVelocityRequest(Vec3& v, Vec3& w);

    Vec3 centerOfMassOffset_{0.0f};
    float mass_ = 1.0f;
    bool kinematic_ = false;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    Vec3 velocity_{0.0f};
    Vec3 angularVelocity_{0.0f};
    bool velocityRequested_ = false;
    Vec3 requestedVelocity_{0.0f};
    Vec3 requestedAngular_{0.0f};
    std::uint64_t changes_ = 0;
    PhysicsHandle handle_;
};

// A box collider. Enabled is the component's enabled flag. A collider on an
// object without a body of its own belongs to the nearest ancestor body, or
// is static.
class BoxCollider : public Component {
public:
    void declare(Fields& f) override;
    void awake() override;
    void onDestroy() override { handle_.reset(); }
    void onEnable() override { ++changes_; }
    void onDisable() override { ++changes_; }

    Vec3 size() const { return size_; }
    Vec3 center() const { return center_; }
    bool isTrigger() const { return trigger_; }
    void setTrigger(bool trigger);
    void setSize(const Vec3& size);
    void setCenter(const Vec3& center);

private:
    friend class physics::PhysicsWorld;
    std::uint64_t changeCounter() const { return changes_; }

    Vec3 size_{1.0f};
    Vec3 center_{0.0f};
    bool trigger_ = false;
    std::uint64_t changes_ = 0;
    PhysicsHandle handle_;
};

// What a ray through the scene's colliders hit first.
struct RaycastHit {
    Vec3 point{0.0f};
    Vec3 normal{0.0f, 1.0f, 0.0f};
    float distance = 0.0f;
    SceneObject* object = nullptr;  // the object carrying the collider that was hit
};

// Casts a ray from one point to another through the current scene's solid
// colliders (triggers only when asked). Colliders of `ignore`, of its
// descendants and of its body are skipped. False when nothing is in the way
// or no scene is simulated.
bool raycast(const Vec3& from, const Vec3& to, RaycastHit& hit, const SceneObject* ignore = nullptr,
             bool hitTriggers = false);

}  // namespace cs
