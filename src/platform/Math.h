#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace cs {
using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;  // glm stores w first; the automation speaks [x,y,z,w]
using Mat4 = glm::mat4;

inline constexpr Vec3 kWorldUp{0.0f, 1.0f, 0.0f};
inline constexpr float kPi = 3.14159265358979f;
// Rotation from Euler angles in degrees, applied yaw (Y), then pitch (X), then roll (Z).
Quat eulerDegrees(const Vec3& degrees);
Vec3 toEulerDegrees(const Quat& q);
// The orientation whose forward axis (+Z) points along `forward`, its up axis
// as close to `up` as it can be. Identity for a zero direction.
Quat lookRotation(const Vec3& forward, const Vec3& up = kWorldUp);
}  // namespace cs
