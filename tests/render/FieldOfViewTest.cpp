// The angle a camera is drawn with on each screen shape: 16:9 and wider keep
// the camera's own, a 4:3 tablet sees as much across as 16:9 does, and a
// screen held upright opens no further than the 4:3 one.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/window/FieldOfView.h"

namespace cs {
namespace {

constexpr float kRadians = 3.14159265f / 180.0f;

// Degrees seen across the screen for a vertical angle and a screen shape.
float across(float verticalDegrees, float aspect) {
    return 2.0f * std::atan(std::tan(verticalDegrees * 0.5f * kRadians) * aspect) / kRadians;
}

TEST(FieldOfView, NarrowScreensSeeAsMuchAcrossAsSixteenByNine) {
    struct Case {
        const char* shape;
        float camera, aspect;
        float vertical;   // below 0: as much across as 16:9 with the camera's angle
    };
    const Case cases[] = {
        {"16:9", 60.0f, 16.0f / 9.0f, 60.0f},
        {"20:9", 60.0f, 20.0f / 9.0f, 60.0f},
        {"4:3", 60.0f, 4.0f / 3.0f, -1.0f},
        {"16:10", 55.0f, 1.6f, -1.0f},
        {"upright 9:16, no wider than 4:3 opens", 60.0f, 9.0f / 16.0f,
         2.0f * std::atan(std::tan(30.0f * kRadians) * 4.0f / 3.0f) / kRadians},
        {"no shape yet", 60.0f, 0.0f, 60.0f},
        {"a camera's angle past the widest", 175.0f, 16.0f / 9.0f, 170.0f},
    };
    for (const Case& c : cases) {
        const float vertical = verticalFieldOfView(c.camera, c.aspect);
        if (c.vertical >= 0.0f) EXPECT_NEAR(vertical, c.vertical, 0.01f) << c.shape;
        else EXPECT_NEAR(across(vertical, c.aspect), across(c.camera, 16.0f / 9.0f), 0.01f) << c.shape;
        EXPECT_LE(vertical, 170.0f) << c.shape;
    }
}

}  // namespace
}  // namespace cs
