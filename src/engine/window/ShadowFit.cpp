#include "engine/window/ShadowFit.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace cs {

namespace {

// How far below the camera the ground may lie, over the reach: view rays
// looking down end there rather than deep below the ground, where they
// would only widen the window along the light. An overhead camera stands
// up to this high.
constexpr float kDeepestGround = 0.6f;
// The light's eye stands this far back from the window's centre, and its
// depth range covers casters well above and receivers below it.
constexpr float kLightBack = 120.0f;
constexpr float kLightDepth = 260.0f;

struct Basis {
    Vec3 up, side, across;
};

Basis basisOf(const Vec3& toLight) {
    Basis b;
    b.up = std::abs(toLight.y) > 0.95f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    b.side = glm::normalize(glm::cross(b.up, toLight));
    b.across = glm::cross(toLight, b.side);
    return b;
}

// The ends of the view's corner rays within reach, and the camera itself.
std::array<Vec3, 9> nearViewPoints(const View& camera, const ShadowWindow& window) {
    const Mat4 toWorld = glm::inverse(camera.projection * camera.view);
    const float groundY = camera.position.y - kDeepestGround * window.reach;
    std::array<Vec3, 9> points{};
    points[0] = camera.position;
    std::size_t n = 1;
    for (const float x : {-window.widen, window.widen})
        for (const float y : {-1.0f, 1.0f}) {
            const Vec4 nearPoint = toWorld * Vec4(x, y, -1.0f, 1.0f);
            const Vec4 farPoint = toWorld * Vec4(x, y, 1.0f, 1.0f);
            const Vec3 from = Vec3(nearPoint) / nearPoint.w;
            Vec3 dir = Vec3(farPoint) / farPoint.w - from;
            const float length = glm::length(dir);
            if (length < 1e-4f) dir = Vec3(0, 0, -1);
            else dir /= length;
            float t = std::min(window.reach, length);
            if (dir.y < -1e-3f) t = std::min(t, std::max(0.0f, (groundY - from.y) / dir.y));
            points[n++] = from;
            points[n++] = from + dir * t;
        }
    return points;
}

}  // namespace

View fittedLightView(const View& camera, const Vec3& toLight, int mapSize, const ShadowWindow& window) {
    const Basis b = basisOf(toLight);
    float sideLow = 1e30f, sideHigh = -1e30f, acrossLow = 1e30f, acrossHigh = -1e30f;
    for (const Vec3& p : nearViewPoints(camera, window)) {
        const float s = glm::dot(p, b.side), a = glm::dot(p, b.across);
        sideLow = std::min(sideLow, s);
        sideHigh = std::max(sideHigh, s);
        acrossLow = std::min(acrossLow, a);
        acrossHigh = std::max(acrossHigh, a);
    }
    const float along = glm::dot(camera.position, toLight);
    // A square window, half as wide as the larger side plus a margin,
    // rounded up to a whole step so that turning the camera changes it
    // seldom.
    const float wanted = 0.5f * std::max(sideHigh - sideLow, acrossHigh - acrossLow) + 1.0f;
    const float half = std::clamp(std::ceil(wanted / window.sizeStep) * window.sizeStep, window.leastHalf, window.mostHalf);
    const float step = 16.0f * 2.0f * half / static_cast<float>(std::max(mapSize, 1));
    const float s = std::round(0.5f * (sideLow + sideHigh) / step) * step;
    const float a = std::round(0.5f * (acrossLow + acrossHigh) / step) * step;
    const Vec3 centre = b.side * s + b.across * a + toLight * std::round(along);
    View light;
    light.position = centre + toLight * kLightBack;
    light.view = glm::lookAt(light.position, centre, b.up);
    light.projection = glm::ortho(-half, half, -half, half, 1.0f, kLightDepth);
    light.pixelsPerUnit = static_cast<float>(mapSize) / (2.0f * half);
    light.orthographic = true;
    return light;
}

}  // namespace cs
