// Which part of a still view is drawn again: the box round what moved,
// before and after; the whole view for a change it cannot bound; the rows a
// turned sky shows in above the ground that covers the rest.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/window/ChangedArea.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;

// A camera at (0, 2, -10) looking along +Z, 60 degrees high.
cs::View camera(float pitchDegrees = 0.0f) {
    cs::View v;
    v.position = {0.0f, 2.0f, -10.0f};
    const cs::Vec3 forward{0.0f, -std::sin(glm::radians(pitchDegrees)), std::cos(glm::radians(pitchDegrees))};
    v.view = glm::lookAt(v.position, v.position + forward, cs::Vec3(0, 1, 0));
    v.projection = glm::perspective(glm::radians(60.0f), static_cast<float>(kWidth) / kHeight, 0.3f, 1000.0f);
    v.pixelsPerUnit = v.projection[1][1] * 0.5f * kHeight;
    return v;
}

cs::Item box(cs::Vec3 at, float size = 1.0f) {
    cs::Item item{};
    item.instance.model = glm::scale(glm::translate(cs::Mat4(1.0f), at), cs::Vec3(size));
    item.instance.color = cs::Vec4(1.0f);
    item.shape = cs::MeshShape::Box;
    item.centre = at;
    item.bound = 0.75f * size;
    return item;
}

cs::Item ground(float size) {
    cs::Item item = box({0, 0, 0});
    item.instance.model = glm::scale(cs::Mat4(1.0f), cs::Vec3(size, 1.0f, size));
    item.shape = cs::MeshShape::Plane;
    item.key.ground = true;
    return item;
}

TEST(ChangedArea, BoundsWhatMovedBeforeAndAfter) {
    const std::vector<cs::Item> before = {ground(200), box({-3, 0.5f, 0}), box({3, 0.5f, 0})};
    std::vector<cs::Item> after = before;
    EXPECT_EQ(cs::changedArea(before, after, camera(), kWidth, kHeight), cs::PixelRect{}) << "nothing moved";

    after[1] = box({-2, 0.5f, 0});
    const auto moved = cs::changedArea(before, after, camera(), kWidth, kHeight);
    ASSERT_TRUE(moved);
    // Looking along +Z, +X is to the left: the box going from x -3 to -2
    // shows right of the middle, the still one left of it. Only the first
    // is in the part, both of its places.
    const cs::View v = camera();
    auto column = [&](float x) {
        const cs::Vec4 clip = v.projection * v.view * cs::Vec4(x, 0.5f, 0.0f, 1.0f);
        return (clip.x / clip.w * 0.5f + 0.5f) * kWidth;
    };
    EXPECT_LT(moved->x, column(-1.5f));
    EXPECT_GT(moved->x + moved->width, column(-3.5f));
    EXPECT_GT(moved->x, column(2.5f)) << "the still box is left out";
    EXPECT_GT(moved->height, 0);
    EXPECT_LT(moved->height, kHeight / 2);
}

// A model's piece: a long low slab (4 x 0.2 x 0.2) as its own vertices,
// with the loose sphere round it that culling uses.
struct Slab {
    cs::MeshData mesh;
    Slab() {
        for (int corner = 0; corner < 8; ++corner)
            mesh.vertices.push_back({{corner & 1 ? 2.0f : -2.0f, corner & 2 ? 0.1f : -0.1f, corner & 4 ? 0.1f : -0.1f},
                                     {0, 1, 0},
                                     {0, 0}});
    }
    cs::Item at(cs::Vec3 where) const {
        cs::Item item = box(where);
        item.instance.model = glm::translate(cs::Mat4(1.0f), where);
        item.mesh = &mesh;
        item.coarse = &mesh;
        item.bound = 2.02f;
        return item;
    }
};

TEST(ChangedArea, AModelPieceIsBoundedByItsOwnCornersNotItsSphere) {
    const Slab slab;
    const cs::View v = camera();
    const auto moved = cs::changedArea({slab.at({0, 0.5f, 0})}, {slab.at({0, 0.6f, 0})}, v, kWidth, kHeight);
    ASSERT_TRUE(moved);
    // 10 m away, a unit spans pixelsPerUnit / 10 pixels: the slab 4 across,
    // 0.3 high over its two places, plus the margins. Its sphere would make
    // the part as high as it is wide.
    const float unit = v.pixelsPerUnit / 10.0f;
    EXPECT_GT(moved->width, 3.6f * unit);
    EXPECT_LT(moved->width, 4.6f * unit);
    EXPECT_GT(moved->height, 0.2f * unit);
    EXPECT_LT(moved->height, 0.5f * unit);
}

// Where each vertex of a piece falls on screen, in pixels.
cs::PixelRect projected(const cs::MeshData& mesh, const cs::Mat4& model, const cs::View& v) {
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const cs::Vertex& vertex : mesh.vertices) {
        const cs::Vec4 clip = v.projection * v.view * model * cs::Vec4(vertex.position, 1.0f);
        const float x = (clip.x / clip.w * 0.5f + 0.5f) * kWidth, y = (clip.y / clip.w * 0.5f + 0.5f) * kHeight;
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
    return {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
}

bool covers(const cs::PixelRect& outer, const cs::PixelRect& inner) {
    return outer.x <= inner.x && outer.y <= inner.y && outer.x + outer.width >= inner.x + inner.width &&
           outer.y + outer.height >= inner.y + inner.height;
}

// A piece heavy enough is bounded by its box, turned with it, and still
// covers every vertex; a lighter one keeps its own vertices' tighter bounds
// even when it has a box (here a far larger one than it needs).
TEST(ChangedArea, OnlyAHeavyPieceIsBoundedByItsBox) {
    const cs::View v = camera();
    cs::MeshData ring;  // a flat ring, 2 across
    const std::size_t count = cs::kVerticesBoundedByBox + 100;
    for (std::size_t i = 0; i < count; ++i) {
        const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(count);
        ring.vertices.push_back({{std::cos(angle), (i % 2) ? 0.1f : -0.1f, std::sin(angle)}, {0, 1, 0}, {0, 0}});
    }
    ring.box = cs::MeshBox{{-1.0f, -0.1f, -1.0f}, {1.0f, 0.1f, 1.0f}};
    cs::Item still = Slab().at({0, 0, 0});
    still.mesh = still.coarse = &ring;
    cs::Item turned = still;
    turned.instance.model = glm::rotate(glm::translate(cs::Mat4(1.0f), cs::Vec3(1, 0.5f, 2)), 0.5f, cs::Vec3(0, 1, 0));
    const auto heavy = cs::changedArea({still}, {turned}, v, kWidth, kHeight);
    ASSERT_TRUE(heavy);
    EXPECT_TRUE(covers(*heavy, projected(ring, still.instance.model, v)));
    EXPECT_TRUE(covers(*heavy, projected(ring, turned.instance.model, v)));

    Slab slab;
    slab.mesh.box = cs::MeshBox{cs::Vec3(-5.0f), cs::Vec3(5.0f)};
    const auto light = cs::changedArea({slab.at({0, 0.5f, 0})}, {slab.at({0, 0.6f, 0})}, v, kWidth, kHeight);
    ASSERT_TRUE(light);
    EXPECT_LT(light->height, 0.5f * v.pixelsPerUnit / 10.0f) << "bounded by its vertices";
}

TEST(ChangedArea, TheWholeViewWhenAChangeCannotBeBounded) {
    const std::vector<cs::Item> before = {box({0, 0.5f, 0}), box({1, 0.5f, 5})};
    struct Case {
        std::string what;
        std::vector<cs::Item> after;
    };
    const std::vector<Case> cases = {
        {"an item more", {box({0, 0.5f, 0}), box({1, 0.5f, 5}), box({2, 0.5f, 5})}},
        {"an item less", {box({0, 0.5f, 0})}},
        {"moved behind the camera", {box({0, 0.5f, -12}), box({1, 0.5f, 5})}},
    };
    for (const Case& c : cases) EXPECT_FALSE(cs::changedArea(before, c.after, camera(), kWidth, kHeight)) << c.what;
    // A model's piece whose end reaches behind the camera (its middle in
    // front of it).
    const Slab slab;
    cs::Item across = slab.at({0, 0.5f, -9.5f});
    across.instance.model = glm::rotate(across.instance.model, glm::radians(90.0f), cs::Vec3(0, 1, 0));
    EXPECT_FALSE(cs::changedArea({slab.at({0, 0.5f, 0})}, {across}, camera(), kWidth, kHeight)) << "a piece behind";
    // Moved off the screen entirely: nothing on screen changes.
    const std::vector<cs::Item> aside = {box({0, 0.5f, 0}), box({400, 0.5f, 5})};
    const std::vector<cs::Item> further = {box({0, 0.5f, 0}), box({420, 0.5f, 5})};
    EXPECT_EQ(cs::changedArea(aside, further, camera(), kWidth, kHeight), cs::PixelRect{});
}

TEST(ChangedArea, ATurnedSkyShowsAboveTheGroundThatCoversTheRest) {
    struct Case {
        std::string what;
        std::vector<cs::Item> items;
        float pitch;
        int lowestRow, highestRow;  // where the sky's part starts, from the bottom
    };
    const std::vector<Case> cases = {
        // The horizon is the middle row; the ground ends a little below it.
        {"a wide ground, looking level", {ground(400)}, 0.0f, kHeight / 2 - 20, kHeight / 2},
        {"looking down, the horizon goes up", {ground(400)}, 20.0f, kHeight / 2 + 100, kHeight},
        {"a ground too small to reach the bottom corners", {ground(2)}, 0.0f, 0, 0},
        {"no ground", {box({0, 0.5f, 0})}, 0.0f, 0, 0},
    };
    for (const Case& c : cases) {
        const cs::PixelRect sky = cs::skyArea(c.items, camera(c.pitch), kWidth, kHeight);
        EXPECT_EQ(sky.x, 0) << c.what;
        EXPECT_EQ(sky.width, kWidth) << c.what;
        EXPECT_EQ(sky.y + sky.height, kHeight) << c.what << ": up to the top";
        EXPECT_GE(sky.y, c.lowestRow) << c.what;
        EXPECT_LE(sky.y, c.highestRow) << c.what;
    }
}

}  // namespace
