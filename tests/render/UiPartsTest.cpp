// Which UI shapes are drawn again over a part of the window: those that
// may put a pixel in it. Quads count rows from the top, parts from the
// bottom, so a mix-up of the two shows as a shape left out of its part.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/window/UiRenderer.h"

namespace {

constexpr int kHeight = 720;

cs::UiQuad quad(float x, float y, float w, float h, float turn = 0.0f) {
    return {{x, y, w, h}, cs::Vec4(1.0f), cs::Vec4(1.0f), {0, 0, 1, 1}, 0.0f, turn, 0};
}

TEST(UiParts, AShapeIsDrawnOverThePartsItReachesInto) {
    // Rows 600 to 720 from the bottom: the top 120 rows of the window.
    const cs::PixelRect top{100, 600, 200, 120};
    struct Case {
        std::string what;
        cs::UiQuad quad;
        bool meets;
    };
    const std::vector<Case> cases = {
        {"inside", quad(150, 10, 50, 50), true},
        {"at the bottom of the window, below the part", quad(150, 650, 50, 50), false},
        {"left of it", quad(0, 10, 80, 50), false},
        {"right of it", quad(320, 10, 80, 50), false},
        {"over its lower edge", quad(150, 100, 50, 50), true},
        {"just below it, within the antialiased edge", quad(150, 120.5f, 50, 50), true},
        {"below it by more than the edge", quad(150, 125, 50, 50), false},
        {"unturned, just left of it", quad(20, 10, 78, 40), false},
        {"turned, its corner swinging in", quad(20, 10, 78, 40, 0.3f), true},
        {"turned, far from it", quad(600, 10, 50, 20, 0.7f), false},
    };
    for (const Case& c : cases) EXPECT_EQ(cs::quadMeets(c.quad, top, kHeight), c.meets) << c.what;
}

}  // namespace
