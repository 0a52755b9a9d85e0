/*
 * Reads the planes off the rows of the view-projection, then tests spheres against them one by
 * one.
 */
#include "engine/window/Frustum.h"

#include <algorithm>

namespace cs {

std::array<Vec4, 6> frustumPlanes(const Mat4& m) {
    const Vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const Vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const Vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const Vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
    // Clip space keeps -w <= x, y, z <= w, and each side of that gives one plane.
    std::array<Vec4, 6> planes{row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
    for (Vec4& p : planes) p /= std::max(glm::length(Vec3(p)), 1e-12f);
    return planes;
}

bool outsideFrustum(const std::array<Vec4, 6>& planes, const Vec3& centre, float radius) {
    for (const Vec4& p : planes)
        if (glm::dot(Vec3(p), centre) + p.w < -radius) return true;
    // A sphere just off a corner can also get here.
    return false;
}

}  // namespace cs
