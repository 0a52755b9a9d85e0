#include "engine/window/DrawOrder.h"

#include <algorithm>
#include <cmath>

namespace cs {

namespace {

// A floor is at most this thick for the shorter of its two other sides.
constexpr float kFloorFlatness = 0.25f;

// Half the size of the world box around a unit shape placed by the matrix
// (a plane has no thickness of its own).
Vec3 halfExtent(const Mat4& m, bool flat) {
    Vec3 half(0.0f);
    for (int column = 0; column < 3; ++column) {
        if (flat && column == 1) continue;
        half += glm::abs(Vec3(m[column]));
    }
    return half * 0.5f;
}

}  // namespace

bool isFloor(const Item& item, float eyeHeight) {
    if (item.mesh || (item.shape != MeshShape::Box && item.shape != MeshShape::Plane)) return false;
    const Vec3 half = halfExtent(item.instance.model, item.shape == MeshShape::Plane);
    if (half.y > kFloorFlatness * std::min(half.x, half.z)) return false;
    return item.centre.y + half.y < eyeHeight;
}

DrawRank drawRank(const Item& item, const View& view) {
    const float depth = -(view.view * Vec4(item.centre, 1.0f)).z;
    if (item.key.transparent) return {0, -depth};
    if (isFloor(item, view.position.y)) {
        const float top = item.centre.y + halfExtent(item.instance.model, item.shape == MeshShape::Plane).y;
        return {1, -top};
    }
    return {0, depth};
}

}  // namespace cs
