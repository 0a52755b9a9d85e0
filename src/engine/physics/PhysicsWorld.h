#pragma once
// The Bullet side of the physics: one dynamics world per scene, built from
// the RigidBody and BoxCollider components and kept in step with them.
// Only src/engine/physics and src/engine/vehicle include this header.
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/physics/ContactTracker.h"
#include "platform/Math.h"
#include "platform/Physics.h"

namespace cs {
class CarController;
class Engine;
class SceneObject;
struct RaycastHit;
}  // namespace cs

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
    bool attachmentSimulated = false;
    bool simulated() const { return inWorld && !kinematic; }
};

class PhysicsWorld;
// Asked for every body (the list is in RegisterEngine.cpp); nullptr when it
// does not apply.
using AttachmentFactory = std::function<std::unique_ptr<BodyAttachment>(PhysicsWorld&, BodyRec&)>;

class PhysicsWorld {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Takes up what changed in the scene since the last look.
    void prepare();
    void step(float dt);
    void objectRemoving(SceneObject& object);

    bool interpolatedPose(const SceneObject& object, float alpha, Vec3& position, Quat& rotation) const;
    bool raycast(const Vec3& from, const Vec3& to, RaycastHit& hit, const SceneObject* ignore, bool hitTriggers) const;

    btDiscreteDynamicsWorld& dynamics() { return *world_; }
    Engine& engine() { return engine_; }
    const BodyRec* bodyOf(const SceneObject& object) const;
    std::uint64_t steps() const { return steps_; }

    static constexpr int kMovingGroup = btBroadphaseProxy::DefaultFilter;
    static constexpr int kStaticGroup = btBroadphaseProxy::StaticFilter;

private:
    struct Filter : btOverlapFilterCallback {
        bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
    };

    // Joining: components that woke since the last look.
    void scanComponents();
    void adopt(Component& c);
    void resolveOwners();
    // Keeping in step before a step.
    void syncBodies();
    void syncColliders();
    void syncBody(BodyRec& b);
    void syncStatic(ColliderRec& c);
    void rebuildBody(BodyRec& b);
    void addBody(BodyRec& b);
    void removeBody(BodyRec& b);
    void applyBodyMode(BodyRec& b);
    void teleport(BodyRec& b);
    void placeTriggers(BodyRec& b);
    void addStatic(ColliderRec& c);
    void removeStatic(ColliderRec& c);
    void moveStatic(ColliderRec& c);
    void updateAttachment(BodyRec& b);
    void attachPendingCars();
    // After a step.
    void writeBack();
    void collectContacts();
    void deliver(const std::vector<PairKey>& pairs, bool entered);
    void deliverTrigger(const PairKey& key, bool entered);
    void deliverCollision(const PairKey& key);
    ColliderRec* colliderAt(const btCollisionObject* object, int childIndex) const;

    btBoxShape* boxShape(const Vec3& halfExtents);
    btTransform bodyTransformOf(const BodyRec& b) const;
    void forget(ColliderRec& c);
    void forget(BodyRec& b);

    Engine& engine_;
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    Filter filter_;
    std::map<std::array<float, 3>, std::unique_ptr<btBoxShape>> boxes_;

    std::vector<std::unique_ptr<BodyRec>> bodies_;
    std::vector<std::unique_ptr<ColliderRec>> colliders_;
    std::unordered_map<const Component*, int> known_;
    std::unordered_map<const SceneObject*, BodyRec*> bodyByObject_;
    std::vector<CarController*> pendingCars_;
    struct IdEntry {
        BodyRec* body = nullptr;
        ColliderRec* collider = nullptr;
    };
    std::vector<IdEntry> byId_;  // index: id
    ContactTracker contacts_;
    int nextId_ = 0;
    std::size_t scannedLive_ = 0;
    bool fullScan_ = true;
    bool ownersDirty_ = false;
    std::uint64_t steps_ = 0;
};

}  // namespace cs::physics
