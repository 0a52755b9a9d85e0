/*
 * Widens a camera's vertical angle on narrow screens by scaling the tangent of its half, to which
 * the visible height is proportional.
 */
#include "engine/window/FieldOfView.h"

#include <algorithm>
#include <cmath>

namespace cs {

namespace {
constexpr float kWidest = 16.0f / 9.0f;
constexpr float kMostOpening = 4.0f / 3.0f;  // of the half-angle's tangent: 4:3 sees as much across as 16:9
constexpr float kDegrees = 3.14159265f / 180.0f;
}  // namespace

float verticalFieldOfView(float cameraDegrees, float aspect) {
    const float degrees = std::clamp(cameraDegrees, 1.0f, 170.0f);
    // The negated test also catches a NaN aspect.
    if (!(aspect > 0.0f) || aspect >= kWidest) return degrees;
    const float opening = std::min(kWidest / aspect, kMostOpening);
    // At 4:3, 60 degrees becomes about 75.
    const float widened = 2.0f * std::atan(std::tan(degrees * 0.5f * kDegrees) * opening) / kDegrees;
    return std::min(widened, 170.0f);
}

}  // namespace cs
