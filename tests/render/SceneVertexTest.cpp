// The packed scene vertex: what a shader reads back from each field (as the
// GL unpacks it) is the material the renderer handed over, to within a step
// of the field's precision; glowing colours, ground tiles and the unlit
// switch come back exactly, and no field spills into its neighbours.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <glm/gtc/packing.hpp>

#include "engine/window/RenderItems.h"
#include "engine/window/SceneVertex.h"

namespace {

// What the vertex shader sees, unpacked as the GL does.
struct Read {
    cs::Vec4 color, params;
    cs::Vec2 surface;
};

float tenBits(std::uint32_t flags, int field) { return static_cast<float>((flags >> (10 * field)) & 1023u) / 1023.0f; }

Read unpack(const cs::SceneVertex::Material& m) {
    Read r;
    r.color = {glm::unpackHalf1x16(m.color[0]), glm::unpackHalf1x16(m.color[1]), glm::unpackHalf1x16(m.color[2]),
               tenBits(m.flags, 2)};
    r.params = {tenBits(m.flags, 0), tenBits(m.flags, 1), static_cast<float>(m.flags >> 30) / 3.0f,
                glm::unpackHalf1x16(m.texture)};
    r.surface = {m.surface[0] / 255.0f, m.surface[1] / 255.0f};
    return r;
}

struct Case {
    const char* name;
    cs::Vec4 color, params;  // params: snow, cutoff, unlit, texture flag
    cs::Vec2 surface;
    Read expected;
};

// Half a step of each field, and a hair for the float arithmetic.
constexpr float kTenBits = 0.5f / 1023.0f + 1e-6f;
constexpr float kByte = 0.5f / 255.0f + 1e-6f;
const float kNaN = std::numeric_limits<float>::quiet_NaN();

class SceneVertexPacking : public testing::TestWithParam<Case> {};

TEST_P(SceneVertexPacking, ReadsBackWhatWasHandedOver) {
    const Case& c = GetParam();
    cs::Instance instance;
    instance.color = c.color;
    instance.params = c.params;
    instance.surface = c.surface;
    const Read read = unpack(cs::SceneVertex::pack(instance));
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(read.color[i], c.expected.color[i], std::abs(c.expected.color[i]) / 1024.0f) << i;
    EXPECT_NEAR(read.color.a, c.expected.color.a, kTenBits);
    EXPECT_NEAR(read.params.x, c.expected.params.x, kTenBits);
    EXPECT_NEAR(read.params.y, c.expected.params.y, kTenBits);
    EXPECT_EQ(read.params.z, c.expected.params.z);
    EXPECT_EQ(read.params.w, c.expected.params.w);
    EXPECT_NEAR(read.surface.x, c.expected.surface.x, kByte);
    EXPECT_NEAR(read.surface.y, c.expected.surface.y, kByte);
}

INSTANTIATE_TEST_SUITE_P(
    Materials, SceneVertexPacking,
    testing::Values(
        Case{"Plain", {0.2f, 0.75f, 1.0f, 1.0f}, {0, 0, 0, 0}, {0, 1}, {{0.2f, 0.75f, 1.0f, 1.0f}, {0, 0, 0, 0}, {0, 1}}},
        Case{"GlowPastOne", {3.5f, 2.25f, 0.4f, 1.0f}, {0, 0, 1, 0}, {0, 1}, {{3.5f, 2.25f, 0.4f, 1.0f}, {0, 0, 1, 0}, {0, 1}}},
        Case{"GroundTile", {1, 1, 1, 1}, {0, 0, 0, -4.0f}, {0, 1}, {{1, 1, 1, 1}, {0, 0, 0, -4.0f}, {0, 1}}},
        Case{"MeshTexture", {1, 1, 1, 1}, {0, 0, 0, 1.0f}, {0.3f, 0.45f}, {{1, 1, 1, 1}, {0, 0, 0, 1.0f}, {0.3f, 0.45f}}},
        Case{"SeeThroughDissolving", {0.2f, 0.75f, 1.0f, 0.85f}, {0.5f, 0.37f, 0, 0}, {0, 1},
             {{0.2f, 0.75f, 1.0f, 0.85f}, {0.5f, 0.37f, 0, 0}, {0, 1}}},
        // A cutoff below zero dissolves nothing, as zero does.
        Case{"NegativeCutoff", {1, 1, 1, 1}, {0, -0.6f, 0, 0}, {0, 1}, {{1, 1, 1, 1}, {0, 0, 0, 0}, {0, 1}}},
        Case{"FractionsPastOne", {1, 1, 1, 1.5f}, {2.0f, 1.2f, 1, 0}, {1.5f, 2.0f}, {{1, 1, 1, 1}, {1, 1, 1, 0}, {1, 1}}},
        Case{"NotANumber", {1, 1, 1, kNaN}, {kNaN, kNaN, 0, 0}, {kNaN, 0.5f}, {{1, 1, 1, 0}, {0, 0, 0, 0}, {0, 0.5f}}},
        // Full fields beside empty ones: a shift or mask off by one shows here.
        Case{"FullBesideEmptyA", {0, 0, 0, 0}, {1, 0, 1, 0}, {1, 0}, {{0, 0, 0, 0}, {1, 0, 1, 0}, {1, 0}}},
        Case{"FullBesideEmptyB", {0, 0, 0, 1}, {0, 1, 0, 0}, {0, 1}, {{0, 0, 0, 1}, {0, 1, 0, 0}, {0, 1}}}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
