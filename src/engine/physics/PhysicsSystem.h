#pragma once
// The physics backend as the frame loop sees it: one world per scene, stepped
// at the fixed step. Free of Bullet types, so the renderer and the camera can
// ask it for the poses to draw.
#include <cstdint>
#include <memory>

#include "engine/core/EngineSystem.h"
#include "engine/scene/SceneGraph.h"
#include "platform/Math.h"

namespace cs {

struct RaycastHit;

namespace physics {
class PhysicsWorld;
}

class PhysicsSystem final : public EngineSystem, public SceneGraphListener {
public:
    explicit PhysicsSystem(Engine& engine);
    ~PhysicsSystem() override;
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    void sceneLoaded(Engine& engine) override;
    void sceneUnloading(Engine& engine) override;
    void physicsStep(Engine& engine, float dt) override;
    void objectRemoving(SceneObject& object) override;

    // The pose of a moving body between its last two physics steps (alpha 0:
    // the one before, 1: the last). False for objects without a simulated body.
    bool interpolatedPose(const SceneObject& object, float alpha, Vec3& position, Quat& rotation) const;
    // The world matrix to draw an object with: interpolated when it is, or
    // rides on, a moving body; its plain world matrix otherwise.
    Mat4 drawMatrix(const SceneObject& object, float alpha) const;
    bool raycast(const Vec3& from, const Vec3& to, RaycastHit& hit, const SceneObject* ignore, bool hitTriggers) const;

    std::uint64_t steps() const;
    physics::PhysicsWorld* world() { return world_.get(); }
    // The system of the running engine (nullptr when there is none).
    static PhysicsSystem* active();

private:
    Engine& engine_;
    std::unique_ptr<physics::PhysicsWorld> world_;
};

}  // namespace cs
