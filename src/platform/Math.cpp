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
}  // namespace cs
