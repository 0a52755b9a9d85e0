#pragma once
// A frame's item made from a unit shape, for the render tests.
#include "engine/window/RenderItems.h"

namespace cs::test {

// A unit shape scaled to size and standing with its centre at the point.
inline Item shapeAt(MeshShape shape, const Vec3& centre, const Vec3& size, bool transparent = false) {
    Item item{};
    item.instance.model = glm::scale(glm::translate(Mat4(1.0f), centre), size);
    item.shape = shape;
    item.key = {0, transparent, false, false};
    item.centre = centre;
    item.bound = 0.5f * glm::length(size);
    return item;
}

}  // namespace cs::test
