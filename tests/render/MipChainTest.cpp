// The smaller sizes of a texture made on the CPU: each side halves down to
// one pixel, and each pixel is the rounded mean of the block above it, per
// channel, also where one side is already a single pixel.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/window/MipChain.h"

namespace {

struct HalveCase {
    const char* label;
    cs::MipImage above;
    cs::MipImage expected;
};

cs::MipImage image(int width, int height, int channels, std::vector<unsigned char> bytes) {
    return {width, height, channels, std::move(bytes)};
}

class HalveImageTest : public ::testing::TestWithParam<HalveCase> {};

TEST_P(HalveImageTest, AveragesEachBlock) {
    const HalveCase& c = GetParam();
    const cs::MipImage half = cs::halveImage(c.above);
    EXPECT_EQ(half.width, c.expected.width);
    EXPECT_EQ(half.height, c.expected.height);
    EXPECT_EQ(half.channels, c.expected.channels);
    EXPECT_EQ(half.bytes, c.expected.bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, HalveImageTest,
    ::testing::Values(
        // Rows top to bottom: each 2x2 block becomes one pixel.
        HalveCase{"Square", image(4, 2, 1, {0, 4, 10, 20, 8, 4, 30, 40}), image(2, 1, 1, {4, 25})},
        // Halves round to nearest: 0.75 and 1.5 and 2.5 of a step.
        HalveCase{"Rounding", image(6, 2, 1, {0, 0, 1, 1, 2, 3, 0, 1, 0, 1, 2, 3}), image(3, 1, 1, {0, 1, 3})},
        // An odd side drops its last row or column, as the next size down has room for no more.
        HalveCase{"OddSides", image(3, 3, 1, {8, 8, 99, 8, 8, 99, 99, 99, 99}), image(1, 1, 1, {8})},
        // A single row halves along its length only.
        HalveCase{"OneRow", image(4, 1, 1, {10, 20, 30, 41}), image(2, 1, 1, {15, 36})},
        HalveCase{"OneColumn", image(1, 2, 1, {200, 100}), image(1, 1, 1, {150})},
        // Channels stay apart.
        HalveCase{"Rgba", image(2, 2, 4, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 0}),
                  image(1, 1, 4, {128, 128, 128, 191})}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(MipChainTest, HalvesANarrowImageDownToOnePixel) {
    std::vector<std::pair<int, int>> sizes;
    cs::MipImage level = image(8, 2, 1, std::vector<unsigned char>(16, 7));
    while (level.width > 1 || level.height > 1) {
        level = cs::halveImage(level);
        sizes.emplace_back(level.width, level.height);
        EXPECT_EQ(level.bytes, std::vector<unsigned char>(static_cast<std::size_t>(level.width) * level.height, 7));
    }
    EXPECT_EQ(sizes, (std::vector<std::pair<int, int>>{{4, 1}, {2, 1}, {1, 1}}));
}

}  // namespace
