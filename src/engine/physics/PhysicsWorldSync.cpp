// Keeping the world in step with its components before each step: shapes,
// modes, teleports and static colliders that code moved.
#include <algorithm>
#include <cmath>

#include "engine/physics/BoxPlacement.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"

namespace cs::physics {

// ------------------------------------------------------------ keeping step

void PhysicsWorld::syncColliders() {
    // A collider of a body only marks that body here; the rebuild happens in syncBody(), so this
    // has to run before syncBodies() for a change to count in the same round.
    for (auto& cp : colliders_) {
        ColliderRec& c = *cp;
        const std::uint64_t changes = c.component->changeCounter();
        if (changes != c.seenChanges) {
            c.seenChanges = changes;
            if (c.body)
                c.body->shapeDirty = true;
            else
                syncStatic(c);
        } else if (!c.body && c.inWorld && c.object->moveCounter() != c.seenMove) {
            moveStatic(c);
        }
    }
}

// Any change takes the collider out and adds it anew, because flags and collision groups are
// chosen in addStatic(). One that is disabled or not wanted simply stays out.
void PhysicsWorld::syncStatic(ColliderRec& c) {
    removeStatic(c);
    c.wanted = c.component->enabled() && wanted(*c.object);
    if (c.wanted) addStatic(c);
}

void PhysicsWorld::addStatic(ColliderRec& c) {
    const BoxPlacement p = place(c.object->localToWorld(), *c.component);
    c.trigger = c.component->isTrigger();
    if (!c.object3d) c.object3d = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *c.object3d;
    o.setCollisionShape(boxShape(p.halfExtents));
    o.setWorldTransform(toBt(p.rotation, p.center));
    // Leads from the Bullet object back to the record. The address holds while colliders_ grows,
    // since the vector stores pointers to the records.
    o.setUserPointer(&c.owner);
    o.setFriction(0.6f);
    o.setRestitution(0.0f);
    int flags = c.movedByCode ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (c.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o.setCollisionFlags(flags);
    if (c.movedByCode) {
        o.forceActivationState(DISABLE_DEACTIVATION);
        // Bullet pairs two objects only if each one's mask accepts the other's group. Colliders
        // that never moved accept only the moving group, so they are not tested against each
        // other, while a moved one meets both groups.
        world_->addCollisionObject(&o, kMovingGroup, kMovingGroup | kStaticGroup);
    } else {
        o.forceActivationState(ISLAND_SLEEPING);
        world_->addCollisionObject(&o, kStaticGroup, kMovingGroup);
    }
    c.inWorld = true;
    c.seenMove = c.object->moveCounter();
}

void PhysicsWorld::removeStatic(ColliderRec& c) {
    if (!c.inWorld) return;
    world_->removeCollisionObject(c.object3d.get());
    c.inWorld = false;
}

// The first move changes the collider from static to kinematic, which needs a fresh add for its
// new flags and groups. Later moves only shift the transform.
void PhysicsWorld::moveStatic(ColliderRec& c) {
    if (!c.movedByCode) {
        // Moved by code: from now on it is a moving collider that meets the static ones too.
        c.movedByCode = true;
        removeStatic(c);
        addStatic(c);
        return;
    }
    const BoxPlacement p = place(c.object->localToWorld(), *c.component);
    c.object3d->setWorldTransform(toBt(p.rotation, p.center));
    // Refreshes the broadphase box at once, so that a query made before the next step looks for
    // the collider in its new place.
    world_->updateSingleAabb(c.object3d.get());
    c.seenMove = c.object->moveCounter();
}

void PhysicsWorld::syncBodies() {
    for (auto& bp : bodies_) syncBody(*bp);
}

// Rebuilding or adding comes first: addBody() applies the mode and notes the move counter, so the
// checks further down do not repeat that work.
void PhysicsWorld::syncBody(BodyRec& b) {
    const bool want = wanted(*b.object);
    if (b.shapeDirty) {
        rebuildBody(b);
    } else if (want != b.inWorld) {
        if (want)
            addBody(b);
        else
            removeBody(b);
    }
    if (b.inWorld) {
        if (b.component->changeCounter() != b.seenChanges) applyBodyMode(b);
        Vec3 v, w;
        // The request is taken before the kinematic test, so a kinematic body's request is used up
        // without effect. While the body is out of the world, it is not asked for.
        if (b.component->takeVelocityRequest(v, w) && !b.kinematic) {
            b.body->setLinearVelocity(toBt(v));
            b.body->setAngularVelocity(toBt(w));
            b.body->activate(true);
        }
        if (b.object->moveCounter() != b.seenMove) teleport(b);
        // Triggers are separate objects that Bullet does not carry along with the body, so they
        // are set again each time.
        placeTriggers(b);
    }
    // Outside the block above, so that an attachment also hears when its body has left the world.
    updateAttachment(b);
}

// Bullet puts a body's origin at its centre of mass, not at the object's origin. An unrotated
// object at (10, 0, 0) with centerOfMass (0, -0.5, 0) gives a body at (10, -0.5, 0).
btTransform PhysicsWorld::bodyTransformOf(const BodyRec& b) const {
    const Quat r = b.object->rotation();
    return toBt(r, b.object->position() + r * b.centerOfMass);
}

void PhysicsWorld::rebuildBody(BodyRec& b) {
    const bool was = b.inWorld;
    // Must come before the lists are cleared: removeBody() walks b.triggers to take those objects
    // out of the world.
    if (was) removeBody(b);
    b.shapeDirty = false;
    b.centerOfMass = b.component->centerOfMassOffset_;
    auto shape = std::make_unique<btCompoundShape>(true, 4);
    b.children.clear();
    b.triggers.clear();
    const Mat4 toBody = glm::inverse(unscaledWorld(*b.object));
    for (auto& cp : colliders_) {
        ColliderRec& c = *cp;
        if (c.body != &b) continue;
        c.wanted = c.component->enabled() && wanted(*c.object);
        if (!c.wanted) continue;
        const BoxPlacement p = place(toBody * c.object->localToWorld(), *c.component);
        // Boxes are placed relative to the centre of mass, the counterpart of bodyTransformOf().
        // With centerOfMass (0, -0.5, 0), a box centred on the object's origin sits at (0, 0.5, 0)
        // in the shape.
        const btTransform local = toBt(p.rotation, p.center - b.centerOfMass);
        c.trigger = c.component->isTrigger();
        // CF_NO_CONTACT_RESPONSE holds for a whole collision object, so a trigger cannot be one
        // box of the solid compound and gets its own object.
        if (c.trigger) {
            if (!c.object3d) c.object3d = std::make_unique<btCollisionObject>();
            c.object3d->setCollisionShape(boxShape(p.halfExtents));
            c.object3d->setUserPointer(&c.owner);
            c.object3d->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                                          btCollisionObject::CF_NO_CONTACT_RESPONSE);
            c.object3d->forceActivationState(DISABLE_DEACTIVATION);
            c.inBody = local;
            b.triggers.push_back(&c);
        } else {
            shape->addChildShape(local, boxShape(p.halfExtents));
            // Filled in step with addChildShape(), so that after a rebuild an index means the same
            // box in children and in the shape.
            b.children.push_back(&c);
        }
    }
    b.mass = b.component->mass();
    // Written as a negated comparison so that NaN is caught along with zero and negative masses.
    if (!(b.mass > 0.0f)) {
        logWarning("RigidBody on '" + b.object->path() + "': mass must be above 0; using 1 kg");
        b.mass = 1.0f;
    }
    // Without solid boxes the compound has no extent to take inertia from, so a 1 m cube stands
    // in. A mass of 6 kg then gets 6 / 12 * (1 + 1) = 1 on each axis.
    if (b.children.empty()) {
        btBoxShape unit({0.5f, 0.5f, 0.5f});
        unit.calculateLocalInertia(b.mass, b.inertia);
    } else {
        shape->calculateLocalInertia(b.mass, b.inertia);
    }
    // The btRigidBody is made once and kept through later rebuilds, so pointers to it stay valid;
    // only its shape is swapped.
    if (!b.body) {
        btRigidBody::btRigidBodyConstructionInfo info(b.mass, nullptr, shape.get(), b.inertia);
        info.m_friction = 0.5f;
        info.m_restitution = 0.0f;
        b.body = std::make_unique<btRigidBody>(info);
        b.body->setUserPointer(&b.owner);
        // Without this flag addRigidBody() would overwrite the gravity that applyBodyMode() sets
        // just before the body is added.
        b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    } else {
        b.body->setCollisionShape(shape.get());
    }
    // Frees the previous shape, which is why the body is given the new one first.
    b.shape = std::move(shape);
    if (wanted(*b.object)) addBody(b);
}

void PhysicsWorld::addBody(BodyRec& b) {
    const btTransform t = bodyTransformOf(b);
    b.body->setWorldTransform(t);
    b.body->setInterpolationWorldTransform(t);
    // Before the add, because addRigidBody() treats the body according to its collision flags.
    applyBodyMode(b);
    world_->addRigidBody(b.body.get(), kMovingGroup, kMovingGroup | kStaticGroup);
    for (ColliderRec* c : b.triggers) {
        c->object3d->setWorldTransform(t * c->inBody);
        world_->addCollisionObject(c->object3d.get(), kMovingGroup, kMovingGroup | kStaticGroup);
        c->inWorld = true;
    }
    b.inWorld = true;
    b.seenMove = b.object->moveCounter();
    b.current = {b.object->position(), b.object->rotation()};
    // Equal poses, so that blending from previous to current shows no slide from the old place.
    b.previous = b.current;
}

void PhysicsWorld::removeBody(BodyRec& b) {
    if (!b.inWorld) return;
    for (ColliderRec* c : b.triggers) {
        if (c->inWorld) world_->removeCollisionObject(c->object3d.get());
        c->inWorld = false;
    }
    world_->removeRigidBody(b.body.get());
    b.inWorld = false;
}

// Brings mass, flags, sleep state, damping and gravity in line with the component. It works both
// on a body in the world and on one about to be added, but b.mass and b.inertia must already be
// set by rebuildBody().
void PhysicsWorld::applyBodyMode(BodyRec& b) {
    RigidBody& rb = *b.component;
    btRigidBody& body = *b.body;
    b.seenChanges = rb.changeCounter();
    b.kinematic = rb.isKinematic();
    if (b.kinematic) {
        body.setMassProps(0.0f, btVector3(0.0f, 0.0f, 0.0f));
        body.setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
        body.setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
    } else {
        body.setMassProps(b.mass, b.inertia);
    }
    // setMassProps() with mass 0 marks the body static. Both flags are cleared so that a kinematic
    // body is only kinematic and a dynamic one is neither.
    int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (b.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setCollisionFlags(flags);
    // setMassProps() changes only the local inertia; the world-space tensor has to be recomputed
    // from it.
    body.updateInertiaTensor();
    const bool awake = b.kinematic || b.attachment;
    // Forced, because the plain setter does not leave DISABLE_DEACTIVATION, and a body that stops
    // being kinematic has to be able to sleep again.
    body.forceActivationState(awake ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    body.activate(true);
    // Drag as a per-step velocity loss of drag * step, as a rate per second.
    auto damping = [](float drag) {
        // Bullet scales velocity by (1 - damping)^step, so the wanted factor per step is raised to
        // 1 / step. If the step were 0.02 s, drag 5 would keep 0.9 per step: damping is 1 -
        // 0.9^50, about 0.995, and Bullet gets back to 0.9. Negative drag counts as 0, and drag of
        // 1 / step or more stops the body in one step.
        const float perStep = std::clamp(1.0f - std::max(0.0f, drag) * Runtime::kFixedStep, 0.0f, 1.0f);
        return 1.0f - std::pow(perStep, 1.0f / Runtime::kFixedStep);
    };
    body.setDamping(damping(rb.drag()), damping(rb.angularDrag()));
    const bool falls = rb.useGravity() && !b.kinematic;
    body.setGravity(falls ? btVector3(0.0f, -kGravity, 0.0f) : btVector3(0.0f, 0.0f, 0.0f));
}

// Only the pose changes; linear and angular velocity are kept. A dynamic body is woken, or a
// sleeping one could hang in the air at its new place.
void PhysicsWorld::teleport(BodyRec& b) {
    const btTransform t = bodyTransformOf(b);
    b.body->setWorldTransform(t);
    b.body->setInterpolationWorldTransform(t);
    if (!b.kinematic) b.body->activate(true);
    world_->updateSingleAabb(b.body.get());
    b.seenMove = b.object->moveCounter();
    b.current = {b.object->position(), b.object->rotation()};
    b.previous = b.current;
}

void PhysicsWorld::placeTriggers(BodyRec& b) {
    const btTransform& t = b.body->getWorldTransform();
    for (ColliderRec* c : b.triggers) c->object3d->setWorldTransform(t * c->inBody);
}

void PhysicsWorld::updateAttachment(BodyRec& b) {
    if (!b.attachment) return;
    const bool sim = b.simulated();
    // The attachment is told only about changes, not on each sync.
    if (sim == b.attachmentSimulated) return;
    b.attachmentSimulated = sim;
    b.attachment->simulatedChanged(sim);
}

// Boxes with the same half extents share one shape, so callers must not alter it. The cache owns
// the shapes; bodies and colliders only point at them.
btBoxShape* PhysicsWorld::boxShape(const Vec3& half) {
    auto& slot = boxes_[{half.x, half.y, half.z}];
    if (!slot) {
        slot = std::make_unique<btBoxShape>(toBt(half));
        const float smallest = std::min({half.x, half.y, half.z});
        // The margin shrinks for thin boxes: a smallest half extent of 0.05 gives 0.02, while from
        // 0.1 upwards it stays at 0.04.
        slot->setMargin(std::min(0.04f, smallest * 0.4f));
    }
    return slot.get();
}

}  // namespace cs::physics
