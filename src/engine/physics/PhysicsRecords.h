#pragma once
// What the physics world keeps per body and per collider, and what Bullet's
// collision objects point back to. Shared by the world, its contact events,
// its ray queries and the vehicle package's attachments.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Math.h"
#include "platform/Physics.h"
#include "platform/SceneObject.h"

namespace cs::physics {

struct Pose {
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

struct BodyRec;

// What the collision objects of the world point back to.
struct Owner {
    BodyRec* body = nullptr;        // the body a collision object belongs to
    struct ColliderRec* collider = nullptr;  // set for single-collider objects
};

struct ColliderRec {
    int id = 0;
    BoxCollider* component = nullptr;
    SceneObject* object = nullptr;
    BodyRec* body = nullptr;  // the body it belongs to, or nullptr: static
    std::uint64_t seenChanges = 0;
    std::uint64_t seenMove = 0;
    bool wanted = false;       // enabled, active and not being removed
    bool trigger = false;      // as built
    bool movedByCode = false;  // a static collider that code has moved since load
    // Static colliders and triggers on bodies are collision objects of their own.
    std::unique_ptr<btCollisionObject> object3d;
    bool inWorld = false;
    Owner owner;
    btTransform inBody = btTransform::getIdentity();  // pose relative to the body (triggers on bodies)
};

// Extra behaviour riding on a body, such as the vehicle package's cars.
class BodyAttachment {
public:
    virtual ~BodyAttachment() = default;
    // Whether the body is simulated (in the world and not kinematic) changed.
    virtual void simulatedChanged(bool simulated) = 0;
    virtual void beforeStep(float dt) = 0;
    virtual void afterStep(float dt) = 0;
};

struct BodyRec {
    int id = 0;
    RigidBody* component = nullptr;
    SceneObject* object = nullptr;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> shape;
    std::vector<ColliderRec*> children;  // compound child index -> collider
    std::vector<ColliderRec*> triggers;  // triggers riding on this body
    std::uint64_t seenChanges = 0;
    std::uint64_t seenMove = 0;
    bool inWorld = false;
    bool kinematic = false;
    bool shapeDirty = true;
    float mass = 1.0f;
    btVector3 inertia{1.0f, 1.0f, 1.0f};
    Vec3 centerOfMass{0.0f};
    Owner owner;
    Pose previous, current;  // the last two physics poses, for drawing
    std::unique_ptr<BodyAttachment> attachment;
    bool offered = false;  // the attachment factories have seen it
    bool attachmentSimulated = false;
    bool simulated() const { return inWorld && !kinematic; }
};

// A record by id: one of the two is set while the body or collider lives.
struct RecordEntry {
    BodyRec* body = nullptr;
    ColliderRec* collider = nullptr;
};

// The broadphase and the collision world call back with collision objects.
inline const Owner* ownerOf(const btCollisionObject* o) {
    return o ? static_cast<const Owner*>(o->getUserPointer()) : nullptr;
}

// The collider behind a collision object, and for a body's compound shape,
// behind the child shape that was touched or hit.
inline ColliderRec* colliderAt(const btCollisionObject* object, int childIndex) {
    const Owner* o = ownerOf(object);
    if (!o) return nullptr;
    if (o->collider) return o->collider;
    if (!o->body || o->body->children.empty()) return nullptr;
    const auto& kids = o->body->children;
    if (childIndex < 0 || childIndex >= static_cast<int>(kids.size())) return kids.front();
    return kids[static_cast<std::size_t>(childIndex)];
}

inline bool isSelfOrBelow(const SceneObject* object, const SceneObject* root) {
    for (const SceneObject* o = object; o; o = o->parent())
        if (o == root) return true;
    return false;
}

// Active and not on its way out: such an object takes part in physics.
inline bool wanted(const SceneObject& object) { return object.activeInHierarchy() && !object.destroyPending(); }

}  // namespace cs::physics
