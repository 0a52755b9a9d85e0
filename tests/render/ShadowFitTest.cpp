// The shadow map's window: whatever way a chase or overhead camera looks,
// everything it sees near itself lies inside the light's window; the window
// is much smaller than the whole level, so texels near the car are small;
// and as the camera creeps along, the map's texels stay on the same places
// of the ground, so shadow edges do not crawl.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/window/ShadowFit.h"

namespace cs {
namespace {

constexpr int kMapSize = 1024;

View perspectiveView(const Vec3& eye, const Vec3& target, float aspect) {
    View v;
    v.position = eye;
    v.view = glm::lookAt(eye, target, Vec3(0, 1, 0));
    v.projection = glm::perspective(glm::radians(60.0f), aspect, 0.3f, 600.0f);
    v.pixelsPerUnit = 720.0f;
    return v;
}

// Where a world point falls on the map, in texels from its corner.
Vec2 texelOf(const View& light, const Vec3& world) {
    const Vec4 clip = light.projection * light.view * Vec4(world, 1.0f);
    return (Vec2(clip) / clip.w * 0.5f + 0.5f) * static_cast<float>(kMapSize);
}

struct Case {
    const char* name;
    Vec3 eye, target, toLight;
};

const Case kCases[] = {
    {"chase camera, light from behind", {0, 4, -8}, {0, 1, 2}, glm::normalize(Vec3(0.3f, 1.0f, -0.5f))},
    {"chase camera turned, low light", {-6, 3.5f, 6}, {2, 1, -1}, glm::normalize(Vec3(-0.8f, 0.5f, 0.2f))},
    {"chase camera on a raised deck", {10, 10, 20}, {10, 7, 30}, glm::normalize(Vec3(0.2f, 1.0f, 0.4f))},
    {"overhead camera, sun straight above", {0, 22, 0.1f}, {0, 0, 0}, Vec3(0, 1, 0)},
};

TEST(ShadowFit, holdsWhatTheCameraSeesNearItAndIsSmallerThanTheLevel) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const View camera = perspectiveView(c.eye, c.target, 16.0f / 9.0f);
        const View light = fittedLightView(camera, c.toLight, kMapSize);
        const ShadowWindow window;
        // Points the camera sees within 25 m (on the ground under it or
        // at the car's height), at the screen's edges and centre.
        const Mat4 toWorld = glm::inverse(camera.projection * camera.view);
        for (float x : {-1.0f, 0.0f, 1.0f})
            for (float y : {-1.0f, 0.0f, 1.0f}) {
                const Vec4 farPoint = toWorld * Vec4(x, y, 1.0f, 1.0f);
                const Vec3 dir = glm::normalize(Vec3(farPoint) / farPoint.w - c.eye);
                for (float t : {2.0f, 10.0f, 25.0f}) {
                    const Vec3 p = c.eye + dir * t;
                    if (p.y < c.target.y - 1.5f) continue;  // under the ground
                    const Vec2 at = texelOf(light, p) / static_cast<float>(kMapSize);
                    EXPECT_GT(at.x, 0.0f) << x << "," << y << " at " << t << " m";
                    EXPECT_LT(at.x, 1.0f) << x << "," << y << " at " << t << " m";
                    EXPECT_GT(at.y, 0.0f) << x << "," << y << " at " << t << " m";
                    EXPECT_LT(at.y, 1.0f) << x << "," << y << " at " << t << " m";
                }
            }
        const float metresPerTexel = 1.0f / light.pixelsPerUnit;
        EXPECT_LE(metresPerTexel, 2.0f * window.mostHalf / kMapSize);
        EXPECT_GE(metresPerTexel, 2.0f * window.leastHalf / kMapSize);
    }
}

TEST(ShadowFit, aCloseChaseViewGetsFinerTexelsThanTheWidestWindow) {
    const View camera = perspectiveView({0, 3, -7}, {0, 0.8f, 1}, 16.0f / 9.0f);
    const View light = fittedLightView(camera, glm::normalize(Vec3(0.3f, 1.0f, -0.5f)), kMapSize);
    // The widest window spans 90 m: here each texel covers well under
    // two thirds of what it does there.
    EXPECT_GT(light.pixelsPerUnit, 1.5f * kMapSize / 90.0f);
}

TEST(ShadowFit, creepingCameraKeepsTexelsOnTheSamePlacesOfTheGround) {
    const Vec3 toLight = glm::normalize(Vec3(0.3f, 1.0f, -0.5f));
    const Vec3 ground{3.3f, 0.0f, 7.7f};
    const View first = fittedLightView(perspectiveView({0, 3, -7}, {0, 0.8f, 1}, 16.0f / 9.0f), toLight, kMapSize);
    const Vec2 start = texelOf(first, ground);
    for (int k = 1; k <= 40; ++k) {
        const Vec3 moved{0.013f * k, 0.0f, 0.07f * k};
        const View light = fittedLightView(perspectiveView(Vec3(0, 3, -7) + moved, Vec3(0, 0.8f, 1) + moved, 16.0f / 9.0f),
                                           toLight, kMapSize);
        if (light.pixelsPerUnit != first.pixelsPerUnit) continue;  // another size: a new grid
        const Vec2 offset = texelOf(light, ground) - start;
        EXPECT_NEAR(offset.x, std::round(offset.x), 0.02f) << "step " << k;
        EXPECT_NEAR(offset.y, std::round(offset.y), 0.02f) << "step " << k;
    }
}

}  // namespace
}  // namespace cs
