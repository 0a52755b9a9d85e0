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

std::vector<std::size_t> batchOrder(const std::vector<BatchFloors>& batches) {
    auto rank = [&](std::size_t b) {
        const BatchFloors& f = batches[b];
        const int group = f.key.transparent ? 2 : f.key.ground || f.key.wide ? 1 : 0;
        if (group != 1) return DrawRank{group, 0.0f};
        return DrawRank{group, f.hasFloor ? f.highest : std::numeric_limits<float>::lowest()};
    };
    std::vector<std::size_t> order(batches.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return rank(a) < rank(b); });
    return order;
}

}  // namespace cs
