// What hides the sky: which large flat faces a view ray meets within the
// view's depth and inside their edges, and which items count as such faces.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <string>
#include <vector>

#include "engine/window/SkyCover.h"
#include "render/ShapeItem.h"

namespace {

using cs::MeshShape;
using cs::Vec3;
using cs::test::shapeAt;

constexpr int kWidth = 1280, kHeight = 720;

// From the eye, pitched down by that many degrees (up when negative),
// looking along +Z.
cs::View viewFrom(const Vec3& eye, float pitchDegrees, float farPlane = 1000.0f) {
    const float pitch = glm::radians(pitchDegrees);
    cs::View v;
    v.position = eye;
    v.view = glm::lookAt(eye, eye + Vec3(0.0f, -std::sin(pitch), std::cos(pitch)), Vec3(0, 1, 0));
    v.projection = glm::perspective(glm::radians(60.0f), 16.0f / 9.0f, 0.3f, farPlane);
    v.pixelsPerUnit = v.projection[1][1] * 0.5f * kHeight;
    return v;
}

TEST(SkyCover, WhichRaysMeetAFace) {
    const Vec3 eye{0.0f, 2.0f, 0.0f};
    const cs::View down = viewFrom(eye, 70.0f);
    const cs::View up = viewFrom(eye, -60.0f);
    const cs::View level = viewFrom(eye, 10.0f);
    const cs::Item groundPlane = shapeAt(MeshShape::Plane, {0, 0, 0}, {80, 1, 80});
    const cs::Item groundSlab = shapeAt(MeshShape::Box, {0, -0.5f, 0}, {80, 1, 80});
    cs::Item seeThrough = groundSlab;
    seeThrough.key.transparent = true;
    cs::Item dissolving = groundSlab;
    dissolving.key.dissolve = true;
    cs::Item piece = groundSlab;
    static const cs::MeshData kPieceMesh;
    piece.mesh = &kPieceMesh;
    cs::Item mirrored = groundSlab;
    mirrored.instance.model = glm::scale(mirrored.instance.model, Vec3(-1.0f, 1.0f, 1.0f));
    // The centre ray of the level view meets the ground 2 / tan(10 deg)
    // (11.3 m) ahead: a ground ending 11.4 m ahead ends a pixel past it.
    const float metAhead = eye.y / std::tan(glm::radians(10.0f));
    const cs::Item endsJustPast = shapeAt(MeshShape::Plane, {0, 0, metAhead + 0.1f - 40.0f}, {80, 1, 80});
    const cs::Item endsWellPast = shapeAt(MeshShape::Plane, {0, 0, metAhead + 3.0f - 40.0f}, {80, 1, 80});
    struct Case {
        std::string what;
        cs::Item item;
        cs::View view;
        bool met;
    };
    const std::vector<Case> cases{
        {"a ground plane under the eye", groundPlane, down, true},
        {"the top of a ground slab", groundSlab, down, true},
        {"a plane overhead, seen from its culled underside", shapeAt(MeshShape::Plane, {0, 5, 0}, {80, 1, 80}), up, false},
        {"a deck's slab overhead, from below", shapeAt(MeshShape::Box, {0, 5, 0}, {80, 0.3f, 80}), up, true},
        {"the ground, looking up", groundPlane, up, false},
        {"a see-through ground", seeThrough, down, false},
        {"a dissolving ground, which has holes", dissolving, down, false},
        {"a model's piece (only its sphere is known)", piece, down, false},
        {"a mirrored slab, whose drawn side is unknown", mirrored, down, false},
        {"a paving stone too small to fill a cell", shapeAt(MeshShape::Box, {0, 0, 0.7f}, {1, 0.1f, 1}), down, false},
        {"a ground wholly behind the eye", shapeAt(MeshShape::Plane, {0, 0, -60}, {80, 1, 80}), down, false},
        {"the ground beyond the far plane", groundPlane, viewFrom(eye, 10.0f, 10.0f), false},
        {"a ground ending a pixel past the ray", endsJustPast, level, false},
        {"a ground ending well past the ray", endsWellPast, level, true},
    };
    for (const Case& c : cases) {
        const cs::SkyCover cover({c.item}, c.view, kWidth, kHeight);
        EXPECT_EQ(cover.facesMet(0.0f, 0.0f) != 0, c.met) << c.what;
    }
}

TEST(SkyCover, NamesEachFaceByItsBit) {
    // The road lies on the ground: a ray through both meets both, one past
    // the road's side meets the ground alone.
    const cs::View down = viewFrom({0.0f, 10.0f, 0.0f}, 89.0f);
    const std::vector<cs::Item> items{shapeAt(MeshShape::Box, {0, 0.01f, 0}, {6, 0.02f, 200}),
                                      shapeAt(MeshShape::Box, {0, -0.5f, 0}, {200, 1, 200})};
    const cs::SkyCover cover(items, down, kWidth, kHeight);
    const std::uint32_t middle = cover.facesMet(0.0f, 0.0f), side = cover.facesMet(0.8f, 0.0f);
    EXPECT_EQ(std::popcount(middle), 2);
    EXPECT_EQ(std::popcount(side), 1);
    EXPECT_NE(middle & side, 0u);
}

}  // namespace
