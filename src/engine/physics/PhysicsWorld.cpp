/*
 * Runs one Bullet world for a scene. Each step takes up what changed in the scene, lets
 * attachments act, simulates, lets them act again, writes poses back to the objects and last
 * delivers contact events. The records own the Bullet bodies and collision objects while the world
 * holds only raw pointers to them, so tear-down follows a fixed order. The last two poses of a
 * body are kept for drawing between steps.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/RayQuery.h"
#include "platform/Component.h"
#include "platform/SceneObject.h"

namespace cs::physics {

// This callback replaces Bullet's own group and mask test, so that test is repeated first. Static
// colliders have no body, hence the null check: two nulls must not count as the same body.
bool PhysicsWorld::Filter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) || !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
        return false;
    const Owner* oa = ownerOf(static_cast<const btCollisionObject*>(a->m_clientObject));
    const Owner* ob = ownerOf(static_cast<const btCollisionObject*>(b->m_clientObject));
    // A body's own triggers never meet the body or each other.
    return !(oa && ob && oa->body && oa->body == ob->body);
}

namespace {

// Bullet sets aside room for 4096 contact manifolds and as many collision
// algorithms up front, some 4 MB. Only a few cars and the bodies they touch
// ever meet here (statics never meet statics), and past the reserve Bullet
// allocates as it goes.
btDefaultCollisionConstructionInfo smallPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

}  // namespace

PhysicsWorld::PhysicsWorld(Engine& engine)
    : engine_(engine),
      registry_(engine.bodyRegistry()),
      config_(std::make_unique<btDefaultCollisionConfiguration>(smallPools())),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get())) {
    world_->setGravity({0.0f, -kGravity, 0.0f});
    // Static colliders sleep; only what moves has its bounds refreshed.
    world_->setForceUpdateAllAabbs(false);
    world_->getPairCache()->setOverlapFilterCallback(&filter_);
    // Survivors of earlier loads and objects built before the world join first.
    joiners_ = registry_.members();
    // Listening starts after the list is copied, so a member comes in through the copy or through
    // joined, not both.
    registry_.setListener(this);
    prepare();
}

PhysicsWorld::~PhysicsWorld() {
    registry_.setListener(nullptr);
    // Attachments go while their bodies and the world still exist.
    for (auto& b : bodies_) b->attachment.reset();
    // Objects leave the world before their records free them; the world then goes before the
    // solver, broadphase, dispatcher and configuration it points to.
    for (auto& c : colliders_)
        if (c->inWorld) world_->removeCollisionObject(c->object3d.get());
    for (auto& b : bodies_)
        if (b->inWorld) world_->removeRigidBody(b->body.get());
    world_.reset();
    solver_.reset();
    broadphase_.reset();
    dispatcher_.reset();
    config_.reset();
}

// ------------------------------------------------------------------ step

void PhysicsWorld::prepare() {
    adoptJoiners();
    if (ownersDirty_) resolveOwners();
    syncColliders();
    syncBodies();
    if (newBodies_) offerNewBodies();
}

void PhysicsWorld::step(float dt) {
    prepare();
    for (auto& b : bodies_)
        if (b->attachment && b->simulated()) b->attachment->beforeStep(dt);
    // With zero substeps Bullet advances by dt in a single step and carries no leftover time into
    // the next call.
    world_->stepSimulation(dt, 0, dt);
    ++steps_;
    for (auto& b : bodies_)
        if (b->attachment && b->simulated()) b->attachment->afterStep(dt);
    // Poses are written before the contact handlers run, so these find objects where the step left
    // them.
    writeBack();
    contacts_.afterStep(*dispatcher_, byId_);
}

void PhysicsWorld::writeBack() {
    for (auto& bp : bodies_) {
        BodyRec& b = *bp;
        if (!b.inWorld) continue;
        b.previous = b.current;
        if (b.kinematic) {
            // A kinematic body follows its object, so the pose is read from there instead of
            // written back.
            b.current = {b.object->position(), b.object->rotation()};
            b.component->reportMotion(Vec3(0.0f), Vec3(0.0f));
            continue;
        }
        const btTransform& t = b.body->getWorldTransform();
        const Quat r = glm::normalize(toQuat(t.getRotation()));
        // Bullet's origin is the centre of mass. With an offset of (0, 0.5, 0), no rotation and
        // Bullet at y = 2, the object goes to y = 1.5.
        const Vec3 p = toVec3(t.getOrigin()) - r * b.centerOfMass;
        b.object->setPoseFromPhysics(p, r);
        b.current = {p, r};
        // Records the step's own move as already seen, so it doesn't look like a move made by
        // code.
        b.seenMove = b.object->moveCounter();
        b.component->reportMotion(toVec3(b.body->getLinearVelocity()), toVec3(b.body->getAngularVelocity()));
    }
}

// --------------------------------------------------------------- queries

const BodyRec* PhysicsWorld::bodyOf(const SceneObject& object) const {
    auto it = bodyByObject_.find(&object);
    return it == bodyByObject_.end() ? nullptr : it->second;
}

bool PhysicsWorld::interpolatedPose(const SceneObject& object, float alpha, Vec3& position, Quat& rotation) const {
    const BodyRec* b = bodyOf(object);
    if (!b || !b->inWorld) return false;
    // An alpha of 0.25 between x = 2 and x = 4 gives 2.5; values outside 0 to 1 stop at the nearer
    // pose.
    const float t = std::clamp(alpha, 0.0f, 1.0f);
    position = glm::mix(b->previous.position, b->current.position, t);
    rotation = glm::slerp(b->previous.rotation, b->current.rotation, t);
    return true;
}

bool PhysicsWorld::raycast(const Vec3& from, const Vec3& to, RaycastHit& hit, const SceneObject* ignore,
                           bool hitTriggers) const {
    return castRay(*world_, from, to, hit, ignore, hitTriggers);
}

}  // namespace cs::physics
