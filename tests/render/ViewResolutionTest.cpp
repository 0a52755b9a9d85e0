// How the 3D view's scale follows the time frames take to draw: it steps
// down while the typical frame is over budget, back up only with room to
// spare, never past its bounds, and a few stalls do not move it.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/window/ViewResolution.h"

namespace {

constexpr double kBudget = 0.007;
constexpr std::size_t kWindow = cs::ViewResolution::kWindow;

// Feeds windows of frames, each of one time (in ms) but for some stalls.
float scaleAfter(const std::vector<double>& windowsMs, int stallsPerWindow = 0) {
    cs::ViewResolution resolution(0.5f, 0.375f, kBudget);
    for (double ms : windowsMs)
        for (std::size_t i = 0; i < kWindow; ++i)
            resolution.frameDrawn(static_cast<int>(i) < stallsPerWindow ? 0.080 : ms / 1000.0);
    return resolution.scale();
}

TEST(ViewResolution, FollowsTheTypicalFrameTime) {
    struct Case {
        std::string what;
        std::vector<double> windowsMs;
        int stalls;
        float scale;
    };
    const std::vector<Case> cases = {
        {"within budget: stays at the highest", {6.0, 6.0, 6.0}, 0, 0.5f},
        {"over budget: one step down a window", {9.0}, 0, 0.4375f},
        {"long over budget: stops at the lowest", {9.0, 9.0, 9.0, 9.0, 9.0}, 0, 0.375f},
        {"just under budget after a step: holds", {9.0, 6.5, 6.5, 6.5}, 0, 0.4375f},
        {"well under budget: back up, not past the highest", {9.0, 9.0, 4.0, 4.0, 4.0}, 0, 0.5f},
        {"stalls in under half the frames do not count", {6.0, 6.0, 6.0}, 9, 0.5f},
        {"stalls in most frames do", {6.0}, 11, 0.4375f},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(scaleAfter(c.windowsMs, c.stalls), c.scale) << c.what;
}

TEST(ViewResolution, ChangesOnlyAtTheEndOfAWindowAndIgnoresBadTimes) {
    cs::ViewResolution resolution(0.5f, 0.375f, kBudget);
    for (std::size_t i = 0; i + 1 < kWindow; ++i) {
        EXPECT_FALSE(resolution.frameDrawn(0.020));
        EXPECT_FALSE(resolution.frameDrawn(-1.0));
        EXPECT_FALSE(resolution.frameDrawn(std::numeric_limits<double>::quiet_NaN()));
    }
    EXPECT_FLOAT_EQ(resolution.scale(), 0.5f);
    EXPECT_TRUE(resolution.frameDrawn(0.020));
    EXPECT_FLOAT_EQ(resolution.scale(), 0.4375f);
}

}  // namespace
