/*
 * Casts one ray through a Bullet world and describes the nearest accepted collider. castRay()
 * gives Bullet a callback that rejects objects by trigger flag and owner before they are tested,
 * and that remembers which box of a compound was struck. That index then leads from the body back
 * to the collider's own object.
 */
#include "engine/physics/RayQuery.h"

#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsRecords.h"

namespace cs::physics {

namespace {

struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const btVector3& from, const btVector3& to) : ClosestRayResultCallback(from, to) {}
    const SceneObject* ignore = nullptr;
    bool triggers = false;
    int childIndex = -1;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!triggers && (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE)) return false;
        const Owner* owner = ownerOf(o);
        // An object without an owner is not hit, whatever is ignored.
        if (!owner || !ignore) return owner != nullptr;
        const SceneObject* carrier = owner->body ? owner->body->object : owner->collider->object;
        return !isSelfOrBelow(carrier, ignore) && !(owner->collider && isSelfOrBelow(owner->collider->object, ignore));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // Bullet reports a hit only if it is nearer than the last, so the final index belongs to
        // the closest one; -1 means no part was named.
        childIndex = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
};

}  // namespace

bool castRay(const btCollisionWorld& world, const Vec3& from, const Vec3& to, RaycastHit& hit,
             const SceneObject* ignore, bool hitTriggers) {
    // Such a short ray has no usable direction. On a false return hit is left untouched.
    if (glm::distance(from, to) < 1e-6f) return false;
    RayCallback cb(toBt(from), toBt(to));
    cb.ignore = ignore;
    cb.triggers = hitTriggers;
    world.rayTest(toBt(from), toBt(to), cb);
    if (!cb.hasHit()) return false;
    hit.point = toVec3(cb.m_hitPointWorld);
    hit.normal = toVec3(cb.m_hitNormalWorld);
    hit.distance = glm::distance(from, hit.point);
    const ColliderRec* c = colliderAt(cb.m_collisionObject, cb.childIndex);
    const Owner* o = ownerOf(cb.m_collisionObject);
    hit.object = c ? c->object : (o && o->body ? o->body->object : nullptr);
    return true;
}

}  // namespace cs::physics
