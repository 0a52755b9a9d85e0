// A camera's target takes the shape its picture is shown at, within the
// box targets may fill: a wide mirror frame gets a wider picture, not a
// squashed one, and a shape that is no shape leaves the box as it is.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/window/TargetSize.h"

namespace {

TEST(TargetSize, TakesTheShownShapeWithinTheBox) {
    struct Case {
        std::string what;
        float aspect;
        cs::TargetSize size;
    };
    const cs::TargetSize box{320, 180};
    const std::vector<Case> cases = {
        {"the box's own shape", 16.0f / 9.0f, box},
        {"a wide mirror frame (238 x 84): full width, fewer rows", 238.0f / 84.0f, {320, 113}},
        {"a 4:3 frame: full height, fewer columns", 4.0f / 3.0f, {240, 180}},
        {"a tall frame", 0.5f, {90, 180}},
        {"a sliver keeps a few rows", 100.0f, {320, cs::kSmallestSide}},
        {"not shown yet (0)", 0.0f, box},
        {"negative", -2.0f, box},
        {"not a number", std::numeric_limits<float>::quiet_NaN(), box},
        {"infinite", std::numeric_limits<float>::infinity(), box},
    };
    for (const Case& c : cases) {
        const cs::TargetSize got = cs::targetSizeFor(c.aspect, box);
        EXPECT_EQ(got, c.size) << c.what << ": got " << got.width << " x " << got.height;
    }
}

}  // namespace
