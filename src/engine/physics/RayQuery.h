#pragma once
// Rays through the world's colliders, for the game's raycast: the first solid
// (or, when asked, trigger) collider hit, skipping an object's own.
#include "platform/Math.h"

class btCollisionWorld;

namespace cs {
class SceneObject;
struct RaycastHit;
}  // namespace cs

namespace cs::physics {

// Colliders of `ignore`, of its descendants and of its body are skipped.
bool castRay(const btCollisionWorld& world, const Vec3& from, const Vec3& to, RaycastHit& hit,
             const SceneObject* ignore, bool hitTriggers);

}  // namespace cs::physics
