/*
 * Owns the physics world and passes the frame loop's calls and the scene graph's removals on to
 * it. A scene load replaces the world, unloading drops it, and a step makes one if there is none.
 * While there is no world, pose and ray queries answer false and the step count is zero. The free
 * raycast function goes through the active system.
 */
#include "engine/physics/PhysicsSystem.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "platform/Physics.h"

namespace cs {

namespace {
PhysicsSystem* gActive = nullptr;
}  // namespace

PhysicsSystem::PhysicsSystem(Engine& engine) : engine_(engine) {
    engine_.graph().addListener(this);
    gActive = this;
}

PhysicsSystem::~PhysicsSystem() {
    world_.reset();
    engine_.graph().removeListener(this);
    // A system created later may have taken the place already; that one must stay.
    if (gActive == this) gActive = nullptr;
}

PhysicsSystem* PhysicsSystem::active() { return gActive; }

void PhysicsSystem::sceneLoaded(Engine& engine) {
    // The old world has to go first: its destructor clears the registry's listener, which would
    // otherwise cut off the new world.
    world_.reset();
    world_ = std::make_unique<physics::PhysicsWorld>(engine);
}

void PhysicsSystem::sceneUnloading(Engine&) { world_.reset(); }

void PhysicsSystem::physicsStep(Engine& engine, float dt) {
    // Objects built in code without a scene load get a world too.
    if (!world_) world_ = std::make_unique<physics::PhysicsWorld>(engine);
    world_->step(dt);
}

void PhysicsSystem::objectRemoving(SceneObject& object) {
    if (world_) world_->objectRemoving(object);
}

bool PhysicsSystem::interpolatedPose(const SceneObject& object, float alpha, Vec3& position, Quat& rotation) const {
    return world_ && world_->interpolatedPose(object, alpha, position, rotation);
}

Mat4 PhysicsSystem::drawMatrix(const SceneObject& object, float alpha) const {
    for (const SceneObject* o = &object; o; o = o->parent()) {
        Vec3 p;
        Quat q;
        if (!interpolatedPose(*o, alpha, p, q)) continue;
        const Mat4 drawn = glm::translate(Mat4(1.0f), p) * glm::mat4_cast(q);
        const Mat4 now = glm::translate(Mat4(1.0f), o->position()) * glm::mat4_cast(o->rotation());
        // Swaps the nearest body's present pose for the drawn one. With the body unrotated at x =
        // 10 and drawn at 9.5, a child at 12 comes out at 11.5.
        return drawn * glm::inverse(now) * object.localToWorld();
    }
    return object.localToWorld();
}

bool PhysicsSystem::raycast(const Vec3& from, const Vec3& to, RaycastHit& hit, const SceneObject* ignore,
                            bool hitTriggers) const {
    return world_ && world_->raycast(from, to, hit, ignore, hitTriggers);
}

std::uint64_t PhysicsSystem::steps() const { return world_ ? world_->steps() : 0; }

bool raycast(const Vec3& from, const Vec3& to, RaycastHit& hit, const SceneObject* ignore, bool hitTriggers) {
    const PhysicsSystem* s = PhysicsSystem::active();
    return s && s->raycast(from, to, hit, ignore, hitTriggers);
}

}  // namespace cs
