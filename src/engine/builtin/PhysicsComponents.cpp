#include "engine/physics/BodyRegistry.h"
#include "platform/Fields.h"
#include "platform/Physics.h"

namespace cs {

void RigidBody::declare(Fields& f) {
    f.field("mass", mass_);
    f.field("kinematic", kinematic_);
    f.field("drag", drag_);
    f.field("angularDrag", angularDrag_);
    f.field("useGravity", useGravity_);
    f.field("centerOfMass", centerOfMassOffset_);
}

// Joining when the object first wakes keeps the order bodies and colliders
// are built in, and so the simulation, the same from run to run; a disabled
// collider keeps its place and is only left out of the world.
void RigidBody::awake() { handle_ = physics::bodyRegistryOf(*this).join(*this); }

void RigidBody::setKinematic(bool kinematic) {
    if (kinematic_ == kinematic) return;
    kinematic_ = kinematic;
    if (kinematic) {
        velocity_ = Vec3(0.0f);
        angularVelocity_ = Vec3(0.0f);
    }
    ++changes_;
}

void RigidBody::setDrag(float drag) {
    drag_ = drag;
    ++changes_;
}

void RigidBody::setVelocity(const Vec3& v) {
    requestedVelocity_ = v;
    requestedAngular_ = velocityRequested_ ? requestedAngular_ : angularVelocity_;
    velocityRequested_ = true;
    velocity_ = v;
}

void RigidBody::setAngularVelocity(const Vec3& w) {
    requestedAngular_ = w;
    requestedVelocity_ = velocityRequested_ ? requestedVelocity_ : velocity_;
    velocityRequested_ = true;
    angularVelocity_ = w;
}

bool RigidBody::takeVelocityRequest(Vec3& v, Vec3& w) {
    if (!velocityRequested_) return false;
    velocityRequested_ = false;
    v = requestedVelocity_;
    w = requestedAngular_;
    return true;
}

void BoxCollider::declare(Fields& f) {
    f.field("size", size_);
    f.field("center", center_);
    f.field("trigger", trigger_);
}

void BoxCollider::awake() { handle_ = physics::bodyRegistryOf(*this).join(*this); }

void BoxCollider::setTrigger(bool trigger) {
    if (trigger_ == trigger) return;
    trigger_ = trigger;
    ++changes_;
}

void BoxCollider::setSize(const Vec3& size) {
    size_ = size;
    ++changes_;
}

void BoxCollider::setCenter(const Vec3& center) {
    center_ = center;
    ++changes_;
}

}  // namespace cs
