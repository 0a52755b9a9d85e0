/*
 * Turns a matrix and a box collider into a pose and half extents by splitting the matrix's columns
 * into lengths, the scale, and unit directions, the rotation.
 */
#include "engine/physics/BoxPlacement.h"

#include "platform/Physics.h"
#include "platform/SceneObject.h"

namespace cs::physics {

namespace {

// Bullet needs some thickness to collide with: flat or zero-size boxes get 1 cm.
constexpr float kMinHalfExtent = 0.005f;

}  // namespace

BoxPlacement place(const Mat4& m, const BoxCollider& c) {
    BoxPlacement p;
    Vec3 axes[3] = {Vec3(m[0]), Vec3(m[1]), Vec3(m[2])};
    Vec3 scale{1.0f};
    for (int i = 0; i < 3; ++i) {
        scale[i] = glm::length(axes[i]);
        if (scale[i] < 1e-6f) {
            scale[i] = 1e-6f;
            // A collapsed axis has no usable direction to normalise, so a unit axis takes its
            // place.
            axes[i] = Vec3(0.0f);
            axes[i][i] = 1.0f;
        } else {
            axes[i] /= scale[i];
        }
    }
    p.rotation = glm::normalize(glm::quat_cast(glm::mat3(axes[0], axes[1], axes[2])));
    p.center = Vec3(m * Vec4(c.center(), 1.0f));
    // Scale 2 on each axis and size (1, 0, 3) give (1, 0.005, 3): the minimum applies after
    // scaling.
    p.halfExtents = glm::max(glm::abs(c.size()) * scale * 0.5f, Vec3(kMinHalfExtent));
    return p;
}

Mat4 unscaledWorld(const SceneObject& o) {
    return glm::translate(Mat4(1.0f), o.position()) * glm::mat4_cast(o.rotation());
}

}  // namespace cs::physics
