/*
 * Converts between Euler degrees and quaternions by way of matrices, with the same Y, X, Z order
 * in both directions, and builds orientations from a direction.
 */
#include "platform/Math.h"

#include <glm/gtx/euler_angles.hpp>

namespace cs {
Quat eulerDegrees(const Vec3& degrees) {
    const Vec3 r = glm::radians(degrees);
    return glm::quat_cast(glm::eulerAngleYXZ(r.y, r.x, r.z));
}
Vec3 toEulerDegrees(const Quat& q) {
    float y = 0, x = 0, z = 0;
    glm::extractEulerAngleYXZ(glm::mat4_cast(q), y, x, z);
    return glm::degrees(Vec3{x, y, z});
}
Quat lookRotation(const Vec3& forward, const Vec3& up) {
    if (glm::dot(forward, forward) < 1e-12f) return Quat(1.0f, 0.0f, 0.0f, 0.0f);
    const Vec3 f = glm::normalize(forward);
    Vec3 x = glm::cross(up, f);
    // Parallel vectors have a zero cross product, which normalize would turn into NaN.
    if (glm::dot(x, x) < 1e-12f) x = glm::cross(Vec3(0.0f, 0.0f, 1.0f), f);  // looking straight up or down
    x = glm::normalize(x);
    return glm::quat_cast(glm::mat3(x, glm::cross(f, x), f));
}
}  // namespace cs
