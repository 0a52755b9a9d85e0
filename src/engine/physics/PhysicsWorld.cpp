#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics/BoxPlacement.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/RayQuery.h"
#include "platform/Component.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"

namespace cs::physics {

namespace {

constexpr float kGravity = 9.81f;

void warnBadSize(const ColliderRec& c) {
    const Vec3 s = c.component->size();
    if (s.x <= 0.0f || s.y <= 0.0f || s.z <= 0.0f)
        logWarning("BoxCollider on '" + c.object->path() + "': size has a part that is not positive; using its size " +
                   "without sign and at least 1 cm");
}

}  // namespace

bool PhysicsWorld::Filter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) || !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
        return false;
    const Owner* oa = ownerOf(static_cast<const btCollisionObject*>(a->m_clientObject));
    const Owner* ob = ownerOf(static_cast<const btCollisionObject*>(b->m_clientObject));
    // A body's own triggers never meet the body or each other.
    return !(oa && ob && oa->body && oa->body == ob->body);
}

PhysicsWorld::PhysicsWorld(Engine& engine)
    : engine_(engine),
      config_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get())) {
    world_->setGravity({0.0f, -kGravity, 0.0f});
    // Static colliders sleep; only what moves has its bounds refreshed.
    world_->setForceUpdateAllAabbs(false);
    world_->getPairCache()->setOverlapFilterCallback(&filter_);
    prepare();
}

PhysicsWorld::~PhysicsWorld() {
    for (auto& b : bodies_) b->attachment.reset();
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

// ---------------------------------------------------------------- joining

void PhysicsWorld::scanComponents() {
    const auto& live = engine_.graph().liveComponents();
    std::size_t from = fullScan_ || live.size() < scannedLive_ ? 0 : scannedLive_;
    for (std::size_t i = from; i < live.size(); ++i)
        if (live[i] && !known_.count(live[i])) adopt(*live[i]);
    scannedLive_ = live.size();
    fullScan_ = false;
}

void PhysicsWorld::adopt(Component& c) {
    if (c.object().destroyPending()) return;
    if (auto* rb = dynamic_cast<RigidBody*>(&c)) {
        auto rec = std::make_unique<BodyRec>();
        rec->id = nextId_++;
        rec->component = rb;
        rec->object = &c.object();
        rec->owner.body = rec.get();
        rec->seenChanges = ~std::uint64_t{0};
        rec->seenMove = ~std::uint64_t{0};
        byId_.push_back({rec.get(), nullptr});
        bodyByObject_[rec->object] = rec.get();
        known_[&c] = rec->id;
        bodies_.push_back(std::move(rec));
        ownersDirty_ = true;
        newBodies_ = true;
    } else if (auto* bc = dynamic_cast<BoxCollider*>(&c)) {
        auto rec = std::make_unique<ColliderRec>();
        rec->id = nextId_++;
        rec->component = bc;
        rec->object = &c.object();
        rec->owner.collider = rec.get();
        rec->seenChanges = ~std::uint64_t{0};
        byId_.push_back({nullptr, rec.get()});
        known_[&c] = rec->id;
        warnBadSize(*rec);
        colliders_.push_back(std::move(rec));
        ownersDirty_ = true;
    }
}

void PhysicsWorld::resolveOwners() {
    ownersDirty_ = false;
    for (auto& c : colliders_) {
        BodyRec* owner = nullptr;
        for (const SceneObject* o = c->object; o && !owner; o = o->parent()) {
            auto it = bodyByObject_.find(o);
            if (it != bodyByObject_.end()) owner = it->second;
        }
        if (owner == c->body) continue;
        if (c->body) c->body->shapeDirty = true;
        if (!c->body) removeStatic(*c);
        c->object3d.reset();
        c->body = owner;
        c->owner.body = owner;
        c->seenChanges = ~std::uint64_t{0};
        if (owner) owner->shapeDirty = true;
    }
}

// Every body is offered to the factories once, right after its first build:
// an attachment such as a car's wheels needs the body's mass and shape.
void PhysicsWorld::offerNewBodies() {
    newBodies_ = false;
    for (auto& bp : bodies_) {
        BodyRec& b = *bp;
        if (b.offered) continue;
        if (!b.body) {
            newBodies_ = true;  // not built yet: offered once it is
            continue;
        }
        b.offered = true;
        for (const auto& f : bodyAttachments()) {
            b.attachment = f(*this, b);
            if (b.attachment) break;
        }
        if (!b.attachment) continue;
        b.attachmentSimulated = false;
        // An attached body never sleeps: its attachment drives it each step.
        if (b.inWorld) applyBodyMode(b);
        updateAttachment(b);
    }
}

// ------------------------------------------------------------ keeping step

void PhysicsWorld::syncColliders() {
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
    o.setUserPointer(&c.owner);
    o.setFriction(0.6f);
    o.setRestitution(0.0f);
    int flags = c.movedByCode ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (c.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o.setCollisionFlags(flags);
    if (c.movedByCode) {
        o.forceActivationState(DISABLE_DEACTIVATION);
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
    world_->updateSingleAabb(c.object3d.get());
    c.seenMove = c.object->moveCounter();
}

void PhysicsWorld::syncBodies() {
    for (auto& bp : bodies_) syncBody(*bp);
}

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
        if (b.component->takeVelocityRequest(v, w) && !b.kinematic) {
            b.body->setLinearVelocity(toBt(v));
            b.body->setAngularVelocity(toBt(w));
            b.body->activate(true);
        }
        if (b.object->moveCounter() != b.seenMove) teleport(b);
        placeTriggers(b);
    }
    updateAttachment(b);
}

btTransform PhysicsWorld::bodyTransformOf(const BodyRec& b) const {
    const Quat r = b.object->rotation();
    return toBt(r, b.object->position() + r * b.centerOfMass);
}

void PhysicsWorld::rebuildBody(BodyRec& b) {
    const bool was = b.inWorld;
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
        const btTransform local = toBt(p.rotation, p.center - b.centerOfMass);
        c.trigger = c.component->isTrigger();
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
            b.children.push_back(&c);
        }
    }
    b.mass = b.component->mass();
    if (!(b.mass > 0.0f)) {
        logWarning("RigidBody on '" + b.object->path() + "': mass must be above 0; using 1 kg");
        b.mass = 1.0f;
    }
    if (b.children.empty()) {
        btBoxShape unit({0.5f, 0.5f, 0.5f});
        unit.calculateLocalInertia(b.mass, b.inertia);
    } else {
        shape->calculateLocalInertia(b.mass, b.inertia);
    }
    if (!b.body) {
        btRigidBody::btRigidBodyConstructionInfo info(b.mass, nullptr, shape.get(), b.inertia);
        info.m_friction = 0.5f;
        info.m_restitution = 0.0f;
        b.body = std::make_unique<btRigidBody>(info);
        b.body->setUserPointer(&b.owner);
        b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    } else {
        b.body->setCollisionShape(shape.get());
    }
    b.shape = std::move(shape);
    if (wanted(*b.object)) addBody(b);
}

void PhysicsWorld::addBody(BodyRec& b) {
    const btTransform t = bodyTransformOf(b);
    b.body->setWorldTransform(t);
    b.body->setInterpolationWorldTransform(t);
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
    int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (b.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setCollisionFlags(flags);
    body.updateInertiaTensor();
    const bool awake = b.kinematic || b.attachment;
    body.forceActivationState(awake ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    body.activate(true);
    // Drag as a per-step velocity loss of drag * step, as a rate per second.
    auto damping = [](float drag) {
        const float perStep = std::clamp(1.0f - std::max(0.0f, drag) * Runtime::kFixedStep, 0.0f, 1.0f);
        return 1.0f - std::pow(perStep, 1.0f / Runtime::kFixedStep);
    };
    body.setDamping(damping(rb.drag()), damping(rb.angularDrag()));
    const bool falls = rb.useGravity() && !b.kinematic;
    body.setGravity(falls ? btVector3(0.0f, -kGravity, 0.0f) : btVector3(0.0f, 0.0f, 0.0f));
}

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
    if (sim == b.attachmentSimulated) return;
    b.attachmentSimulated = sim;
    b.attachment->simulatedChanged(sim);
}

btBoxShape* PhysicsWorld::boxShape(const Vec3& half) {
    auto& slot = boxes_[{half.x, half.y, half.z}];
    if (!slot) {
        slot = std::make_unique<btBoxShape>(toBt(half));
        const float smallest = std::min({half.x, half.y, half.z});
        slot->setMargin(std::min(0.04f, smallest * 0.4f));
    }
    return slot.get();
}

// ------------------------------------------------------------------ step

void PhysicsWorld::prepare() {
    scanComponents();
    if (ownersDirty_) resolveOwners();
    syncColliders();
    syncBodies();
    if (newBodies_) offerNewBodies();
}

void PhysicsWorld::step(float dt) {
    prepare();
    for (auto& b : bodies_)
        if (b->attachment && b->simulated()) b->attachment->beforeStep(dt);
    world_->stepSimulation(dt, 0, dt);
    ++steps_;
    for (auto& b : bodies_)
        if (b->attachment && b->simulated()) b->attachment->afterStep(dt);
    writeBack();
    contacts_.afterStep(*dispatcher_, byId_);
}

void PhysicsWorld::writeBack() {
    for (auto& bp : bodies_) {
        BodyRec& b = *bp;
        if (!b.inWorld) continue;
        b.previous = b.current;
        if (b.kinematic) {
            b.current = {b.object->position(), b.object->rotation()};
            b.component->reportMotion(Vec3(0.0f), Vec3(0.0f));
            continue;
        }
        const btTransform& t = b.body->getWorldTransform();
        const Quat r = glm::normalize(toQuat(t.getRotation()));
        const Vec3 p = toVec3(t.getOrigin()) - r * b.centerOfMass;
        b.object->setPoseFromPhysics(p, r);
        b.current = {p, r};
        b.seenMove = b.object->moveCounter();
        b.component->reportMotion(toVec3(b.body->getLinearVelocity()), toVec3(b.body->getAngularVelocity()));
    }
}

// ------------------------------------------------------------- removal

void PhysicsWorld::forget(ColliderRec& c) {
    if (c.inWorld) world_->removeCollisionObject(c.object3d.get());
    c.inWorld = false;
    if (c.body) {
        c.body->shapeDirty = true;
        std::erase(c.body->triggers, &c);
        std::erase(c.body->children, &c);
    }
    byId_[static_cast<std::size_t>(c.id)].collider = nullptr;
    known_.erase(c.component);
}

void PhysicsWorld::forget(BodyRec& b) {
    b.attachment.reset();
    removeBody(b);
    for (auto& c : colliders_)
        if (c->body == &b) {
            c->body = nullptr;
            c->owner.body = nullptr;
        }
    byId_[static_cast<std::size_t>(b.id)].body = nullptr;
    bodyByObject_.erase(b.object);
    known_.erase(b.component);
}

void PhysicsWorld::objectRemoving(SceneObject& object) {
    fullScan_ = true;
    for (auto& c : colliders_)
        if (isSelfOrBelow(c->object, &object)) forget(*c);
    std::erase_if(colliders_, [&](const auto& c) { return !byId_[static_cast<std::size_t>(c->id)].collider; });
    for (auto& b : bodies_)
        if (isSelfOrBelow(b->object, &object)) forget(*b);
    std::erase_if(bodies_, [&](const auto& b) { return !byId_[static_cast<std::size_t>(b->id)].body; });
    // Colliders that lost their body fall back to an ancestor body or become static.
    ownersDirty_ = true;
    for (auto& c : colliders_)
        if (!c->body) c->seenChanges = ~std::uint64_t{0};
}

// --------------------------------------------------------------- queries

const BodyRec* PhysicsWorld::bodyOf(const SceneObject& object) const {
    auto it = bodyByObject_.find(&object);
    return it == bodyByObject_.end() ? nullptr : it->second;
}

bool PhysicsWorld::interpolatedPose(const SceneObject& object, float alpha, Vec3& position, Quat& rotation) const {
    const BodyRec* b = bodyOf(object);
    if (!b || !b->inWorld) return false;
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
