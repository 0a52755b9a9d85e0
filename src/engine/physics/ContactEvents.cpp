/*
 * Turns the contact points Bullet holds after a step into trigger and collision calls on
 * components. Touching points are reduced to pairs of ids, the tracker sorts out which pairs began
 * or ended, and the ids are looked up in the records as each pair is delivered. The tracker
 * carries its state from step to step, so afterStep belongs after each simulated step, once.
 */
#include "engine/physics/ContactEvents.h"

#include "platform/Component.h"
#include "platform/SceneObject.h"

namespace cs::physics {

namespace {

// A contact point closer than this counts as touching.
constexpr float kTouchDistance = 0.001f;

// Calls the woken components of one object. The object is checked again after each call, because a
// handler may have deactivated it or marked it for removal, and the rest must then hear nothing.
template <class Call>
void tell(SceneObject* object, Call call) {
    if (!object || !wanted(*object)) return;
    // Index loop: a handler may add components to its own object.
    for (std::size_t i = 0; i < object->components().size(); ++i) {
        Component& c = *object->components()[i];
        if (c.awoken()) call(c);
        if (!wanted(*object)) return;
    }
}

// Gives the body's object only when it differs from the collider's own, so an object carrying both
// isn't told twice.
SceneObject* bodyObjectOf(const ColliderRec& c) {
    return c.body && c.body->object != c.object ? c.body->object : nullptr;
}

}  // namespace

void ContactEvents::afterStep(btDispatcher& dispatcher, const std::vector<RecordEntry>& records) {
    collect(dispatcher);
    std::vector<PairKey> entered, exited;
    tracker_.finishStep(entered, exited);
    deliver(exited, false, records);
    deliver(entered, true, records);
}

void ContactEvents::collect(btDispatcher& dispatcher) {
    tracker_.beginStep();
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const Owner* oa = ownerOf(m->getBody0());
        const Owner* ob = ownerOf(m->getBody1());
        if (!oa || !ob) continue;
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            // Manifolds also keep points whose surfaces are still slightly apart.
            if (p.getDistance() > kTouchDistance) continue;
            ColliderRec* ca = colliderAt(m->getBody0(), p.m_index0);
            ColliderRec* cb = colliderAt(m->getBody1(), p.m_index1);
            if (!ca || !cb) continue;
            if (ca->trigger || cb->trigger) {
                tracker_.touch(PairKey::of(ca->id, cb->id, PairKind::Trigger));
                continue;
            }
            const bool moving = (oa->body && !oa->body->kinematic) || (ob->body && !ob->body->kinematic);
            if (!moving) continue;
            // A body stands for all its solid boxes: if body 3 rests two of them on static
            // collider 7, both points give the pair 3, 7 and the tracker keeps one.
            const int ea = oa->body ? oa->body->id : ca->id;
            const int eb = ob->body ? ob->body->id : cb->id;
            tracker_.touch(PairKey::of(ea, eb, PairKind::Collision));
        }
    }
}

// Collisions need no entered flag, since the tracker reports only triggers as exited.
void ContactEvents::deliver(const std::vector<PairKey>& pairs, bool entered, const std::vector<RecordEntry>& records) {
    for (const PairKey& k : pairs) {
        if (k.kind == PairKind::Trigger)
            deliverTrigger(k, entered, records);
        else
            deliverCollision(k, records);
    }
}

void ContactEvents::deliverTrigger(const PairKey& key, bool entered, const std::vector<RecordEntry>& records) {
    ColliderRec* a = records[static_cast<std::size_t>(key.lo)].collider;
    ColliderRec* b = records[static_cast<std::size_t>(key.hi)].collider;
    // A side that is removed (or about to be) just ends the pair.
    if (!a || !b || a->object->destroyPending() || b->object->destroyPending()) return;
    SceneObject* objA = a->object;
    SceneObject* objB = b->object;
    auto hear = [entered](SceneObject* listener, SceneObject& other) {
        tell(listener, [&](Component& c) {
            if (entered)
                c.onTriggerEnter(other);
            else
                c.onTriggerExit(other);
        });
    };
    // Each side tells the collider's object first, then the object of its body if that is another
    // one.
    hear(objA, *objB);
    hear(bodyObjectOf(*a), *objB);
    hear(objB, *objA);
    hear(bodyObjectOf(*b), *objA);
}

void ContactEvents::deliverCollision(const PairKey& key, const std::vector<RecordEntry>& records) {
    // An id in a collision pair names a body or a static collider, so both fields are tried.
    auto objectOf = [&records](int id) -> SceneObject* {
        const RecordEntry& e = records[static_cast<std::size_t>(id)];
        return e.body ? e.body->object : e.collider ? e.collider->object : nullptr;
    };
    SceneObject* a = objectOf(key.lo);
    SceneObject* b = objectOf(key.hi);
    if (!a || !b || a->destroyPending() || b->destroyPending()) return;
    tell(a, [&](Component& c) { c.onCollisionEnter(*b); });
    tell(b, [&](Component& c) { c.onCollisionEnter(*a); });
}

}  // namespace cs::physics
