#pragma once
// Where a box collider sits in Bullet's terms: Bullet's shapes carry no
// scale, so an object's scale goes into the box's half extents and the pose
// keeps only position and rotation.
#include "platform/Math.h"

namespace cs {
class BoxCollider;
class SceneObject;
}  // namespace cs

namespace cs::physics {

// A box collider placed by a matrix: its pose (without scale) and half extents.
struct BoxPlacement {
    Vec3 center{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 halfExtents{0.5f};
};

BoxPlacement place(const Mat4& m, const BoxCollider& c);

// An object's world pose without its scale.
Mat4 unscaledWorld(const SceneObject& o);

}  // namespace cs::physics
