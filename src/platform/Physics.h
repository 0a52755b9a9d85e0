#pragma once
// Rigid bodies and box colliders. These components hold the wanted state;
// the physics backend picks changes up before each step and writes poses and
// velocities back after it.
#include <cstdint>

#include "platform/Component.h"
#include "platform/Math.h"

namespace cs {

class RigidBody : public Component {
public:
    void declare(Fields& f) override;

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

    // Backend side.
    std::uint64_t changeCounter() const { return changes_; }
    void reportMotion(const Vec3& v, const Vec3& w) { velocity_ = v; angularVelocity_ = w; }
    bool takeVelocityRequest(Vec3& v, Vec3& w);
    Vec3 centerOfMassOffset{0.0f};

private:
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
};

// A box collider. Enabled is the component's enabled flag. A collider on an
// object without a body of its own belongs to the nearest ancestor body, or
// is static.
class BoxCollider : public Component {
public:
    void declare(Fields& f) override;
    void onEnable() override { ++changes_; }
    void onDisable() override { ++changes_; }

    Vec3 size() const { return size_; }
    Vec3 center() const { return center_; }
    bool isTrigger() const { return trigger_; }
    void setTrigger(bool trigger);
    void setSize(const Vec3& size);
    void setCenter(const Vec3& center);

    std::uint64_t changeCounter() const { return changes_; }

private:
    Vec3 size_{1.0f};
    Vec3 center_{0.0f};
    bool trigger_ = false;
    std::uint64_t changes_ = 0;
};

}  // namespace cs
