// The world's members: taking up the bodies and colliders that joined the
// registry, settling which body each collider belongs to, and forgetting
// what leaves.
#include <algorithm>

#include "engine/physics/PhysicsWorld.h"
#include "platform/Component.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"

namespace cs::physics {

namespace {

// Only reports: adopt() calls it once for each collider it takes up and keeps the record whatever
// the size is. A part that is exactly 0 counts as bad, as a negative one does.
void warnBadSize(const ColliderRec& c) {
    const Vec3 s = c.component->size();
    if (s.x <= 0.0f || s.y <= 0.0f || s.z <= 0.0f)
        logWarning("BoxCollider on '" + c.object->path() + "': size has a part that is not positive; using its size " +
                   "without sign and at least 1 cm");
}

}  // namespace

// ---------------------------------------------------------------- joining

void PhysicsWorld::joined(const PhysicsMember& member) { joiners_.push_back(member); }

// A member may leave while it still waits in joiners_ or after adopt() gave it a record, so both
// places are searched, by component address.
void PhysicsWorld::left(const PhysicsMember& member) {
    const Component* gone = member.component();
    std::erase_if(joiners_, [gone](const PhysicsMember& m) { return m.component() == gone; });
    const auto it = known_.find(gone);
    if (it == known_.end()) return;  // already forgotten with its object
    // Copied on purpose: forget() clears the pointer in this byId_ slot, and the erase after it
    // still compares against the old one.
    const RecordEntry entry = byId_[static_cast<std::size_t>(it->second)];
    if (entry.collider) {
        forget(*entry.collider);
        std::erase_if(colliders_, [&](const auto& c) { return c.get() == entry.collider; });
    } else if (entry.body) {
        forget(*entry.body);
        std::erase_if(bodies_, [&](const auto& b) { return b.get() == entry.body; });
        // resolveOwners() skips a collider whose body is already null when it finds no new owner,
        // so the counter is spoiled here. That makes syncColliders() see a change and put the
        // collider into the world as a static one.
        for (auto& c : colliders_)
            if (!c->body) c->seenChanges = ~std::uint64_t{0};
    }
    ownersDirty_ = true;
}

// The swap empties joiners_ before the loop, so a member that joins during adoption waits for the
// next call and cannot disturb the iteration.
void PhysicsWorld::adoptJoiners() {
    std::vector<PhysicsMember> joining;
    joining.swap(joiners_);
    for (const PhysicsMember& m : joining) adopt(m);
}

void PhysicsWorld::adopt(const PhysicsMember& member) {
    const Component& c = *member.component();
    // An object about to be destroyed gets no record, and a component that joined twice keeps its
    // first one.
    if (c.object().destroyPending() || known_.count(&c)) return;
    if (RigidBody* rb = member.body) {
        auto rec = std::make_unique<BodyRec>();
        rec->id = nextId_++;
        rec->component = rb;
        rec->object = &c.object();
        rec->owner.body = rec.get();
        // All ones stands for "never seen": it differs from the component's real counter, so the
        // first comparison finds a change.
        rec->seenChanges = ~std::uint64_t{0};
        rec->seenMove = ~std::uint64_t{0};
        // Pushed together with nextId_++, because the id is used as the index into byId_. Slots
        // are therefore cleared when a record goes, not erased, or later ids would point at the
        // wrong entry.
        byId_.push_back({rec.get(), nullptr});
        bodyByObject_[rec->object] = rec.get();
        known_[&c] = rec->id;
        bodies_.push_back(std::move(rec));
        ownersDirty_ = true;
        newBodies_ = true;
    } else if (BoxCollider* bc = member.collider) {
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

// The nearest body at or above the collider's object wins. For a collider on A/B/C with a body on
// A only, the loop tries C, then B, and stops at A; once B has a body too, the next run picks B.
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
    // Cleared first and set again below if a body is still waiting for its first rebuildBody(), so
    // the offer is repeated until each has been built.
    newBodies_ = false;
    for (auto& bp : bodies_) {
        BodyRec& b = *bp;
        if (b.offered) continue;
        if (!b.body) {
            newBodies_ = true;  // not built yet: offered once it is
            continue;
        }
        b.offered = true;
        // The first factory that returns an attachment wins; later ones are not asked.
        for (const auto& f : bodyAttachments()) {
            b.attachment = f(*this, b);
            if (b.attachment) break;
        }
        if (!b.attachment) continue;
        // Starting from false lets updateAttachment() report a body that is already simulated, and
        // stay silent for one that is not.
        b.attachmentSimulated = false;
        // An attached body never sleeps: its attachment drives it each step.
        if (b.inWorld) applyBodyMode(b);
        updateAttachment(b);
    }
}

// ------------------------------------------------------------- removal

void PhysicsWorld::forget(ColliderRec& c) {
    // Static colliders and a body's triggers have their own object in the world. A solid collider
    // of a body is only a box in its compound shape and leaves with the rebuild that shapeDirty
    // asks for.
    if (c.inWorld) world_->removeCollisionObject(c.object3d.get());
    c.inWorld = false;
    if (c.body) {
        c.body->shapeDirty = true;
        std::erase(c.body->triggers, &c);
        std::erase(c.body->children, &c);
    }
    // The emptied slot is also the mark by which objectRemoving() finds the records to erase.
    byId_[static_cast<std::size_t>(c.id)].collider = nullptr;
    known_.erase(c.component);
}

void PhysicsWorld::forget(BodyRec& b) {
    // The attachment goes while the body it was made for is still in the world.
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
    // Colliders go before bodies, so that forget() can still reach each collider's body and unlist
    // it there. Records are erased only after each loop, since erasing inside it would upset the
    // iteration.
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

}  // namespace cs::physics
