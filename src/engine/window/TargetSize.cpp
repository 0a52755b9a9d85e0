/*
 * Fits a rectangle of the shown shape into a box by keeping one side and deriving the other.
 */
#include "engine/window/TargetSize.h"

#include <algorithm>
#include <cmath>

namespace cs {

TargetSize targetSizeFor(float shownAspect, TargetSize box) {
    if (!(shownAspect > 0.0f) || !std::isfinite(shownAspect) || box.width <= 0 || box.height <= 0) return box;
    const float boxAspect = static_cast<float>(box.width) / static_cast<float>(box.height);
    TargetSize size = box;
    // A shape wider than the box keeps the box's width: aspect 2 in 512 x 512 gives 512 x 256.
    if (shownAspect > boxAspect) size.height = static_cast<int>(std::lround(static_cast<float>(box.width) / shownAspect));
    else size.width = static_cast<int>(std::lround(static_cast<float>(box.height) * shownAspect));
    size.width = std::max(size.width, kSmallestSide);
    size.height = std::max(size.height, kSmallestSide);
    return size;
}

}  // namespace cs
