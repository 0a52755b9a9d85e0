#pragma once
// The one place where the game's vectors, rotations and poses become
// Bullet's and back. Plain member copies: converting never rounds, so a pose
// taken there and back is the pose it was.
#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include "platform/Math.h"

namespace cs::physics {

inline btVector3 toBt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline btQuaternion toBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline btTransform toBt(const Quat& rotation, const Vec3& origin) { return btTransform(toBt(rotation), toBt(origin)); }

inline Vec3 toVec3(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quat toQuat(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

}  // namespace cs::physics
