#pragma once
// The Bullet side of the physics: one dynamics world per scene, built from
// the registered RigidBody and BoxCollider components and kept in step with
// them.
// Only src/engine/physics and src/engine/vehicle include this header.
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/physics/BodyRegistry.h"
#include "engine/physics/ContactEvents.h"
#include "engine/physics/PhysicsRecords.h"
#include "platform/Math.h"
#include "platform/Physics.h"

namespace cs {
class Engine;
class SceneObject;
struct RaycastHit;
}  // namespace cs

namespace cs::physics {

class PhysicsWorld;
// Asked for every body once it is first built, in the order of the list in
// RegisterEngine.cpp; the first that applies (does not return nullptr) wins.
using AttachmentFactory = std::function<std::unique_ptr<BodyAttachment>(PhysicsWorld&, BodyRec&)>;
const std::vector<AttachmentFactory>& bodyAttachments();

class PhysicsWorld final : public RegistryListener {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Takes up what changed in the scene since the last look.
    void prepare();
    void step(float dt);
    void objectRemoving(SceneObject& object);
    // The registry's news: taken up at the next look.
    void joined(const PhysicsMember& member) override;
    void left(const PhysicsMember& member) override;

    bool interpolatedPose(const SceneObject& object, float alpha, Vec3& position, Quat& rotation) const;
    bool raycast(const Vec3& from, const Vec3& to, RaycastHit& hit, const SceneObject* ignore, bool hitTriggers) const;

    btDiscreteDynamicsWorld& dynamics() { return *world_; }
    Engine& engine() { return engine_; }
    const BodyRec* bodyOf(const SceneObject& object) const;
    std::uint64_t steps() const { return steps_; }

    static constexpr float kGravity = 9.81f;  // m/s², straight down
    static constexpr int kMovingGroup = btBroadphaseProxy::DefaultFilter;
    static constexpr int kStaticGroup = btBroadphaseProxy::StaticFilter;

private:
    struct Filter : btOverlapFilterCallback {
        bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
    };

    // Joining: components that woke since the last look.
    void adoptJoiners();
    void adopt(const PhysicsMember& member);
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
    void offerNewBodies();
    // After a step.
    void writeBack();

    btBoxShape* boxShape(const Vec3& halfExtents);
    btTransform bodyTransformOf(const BodyRec& b) const;
    void forget(ColliderRec& c);
    void forget(BodyRec& b);

    Engine& engine_;
    BodyRegistry& registry_;
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    Filter filter_;
    std::map<std::array<float, 3>, std::unique_ptr<btBoxShape>> boxes_;

    std::vector<std::unique_ptr<BodyRec>> bodies_;
    std::vector<std::unique_ptr<ColliderRec>> colliders_;
    std::vector<PhysicsMember> joiners_;  // joined since the last look, oldest first
    std::unordered_map<const Component*, int> known_;
    std::unordered_map<const SceneObject*, BodyRec*> bodyByObject_;
    std::vector<RecordEntry> byId_;  // index: id
    ContactEvents contacts_;
    int nextId_ = 0;
    bool ownersDirty_ = false;
    bool newBodies_ = false;  // bodies not yet offered to the attachment factories
    std::uint64_t steps_ = 0;
};

}  // namespace cs::physics
