#pragma once
// A view's frustum as six planes, for keeping only what it may show.
#include <array>

#include "platform/Math.h"

namespace cs {

// The six planes of a view-projection (a, b, c, d with inside >= 0),
// normalised so that a point's value is its distance.
std::array<Vec4, 6> frustumPlanes(const Mat4& viewProj);
// Whether a sphere lies wholly outside one of the planes.
bool outsideFrustum(const std::array<Vec4, 6>& planes, const Vec3& centre, float radius);

}  // namespace cs
