// Wide textured floors cut in two where the fog begins, the near part drawn
// without fog: which floors are cut, and that the two parts cover the top
// exactly, each on its own side of the cut, meeting without a seam.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/window/FloorCut.h"
#include "engine/window/Shaders.h"
#include "render/ShapeItem.h"

namespace {

using cs::FloorCut;
using cs::MeshShape;
using cs::Vec3;
using cs::test::shapeAt;

// From `height` up at the origin, looking along +Z and a little down.
cs::View eyeView(float height = 3.0f, Vec3 ahead = {0, -0.2f, 1}) {
    cs::View v;
    v.position = {0.0f, height, 0.0f};
    v.view = glm::lookAt(v.position, v.position + ahead, Vec3(0, 1, 0));
    v.projection = glm::perspective(glm::radians(60.0f), 16.0f / 9.0f, 0.1f, 500.0f);
    v.pixelsPerUnit = 600.0f;
    return v;
}

// A floor laid with a texture on the world's planes, one repeat every 4 m.
cs::Item laid(cs::Item item) {
    item.key.texture = 7;
    item.instance.params.w = -4.0f;
    return item;
}

const cs::Item kGround = laid(shapeAt(MeshShape::Box, {0, -0.5f, 28}, {79.2f, 1, 136.8f}));

TEST(FloorCut, WhichFloorsAreCut) {
    cs::Item ownCoordinates = kGround;
    ownCoordinates.instance.params.w = 1.0f;
    cs::Item untextured = kGround;
    untextured.key.texture = 0;
    cs::Item seeThrough = kGround;
    seeThrough.key.transparent = true;
    cs::Item dissolving = kGround;
    dissolving.key.dissolve = true;
    cs::Item live = kGround;
    live.live = true;
    cs::Item tilted = kGround;
    tilted.instance.model = glm::rotate(tilted.instance.model, glm::radians(5.0f), Vec3(1, 0, 0));
    cs::Item piece = kGround;
    static const cs::MeshData kPieceMesh;
    piece.mesh = &kPieceMesh;
    cs::Item turned = kGround;
    turned.instance.model = glm::rotate(glm::translate(cs::Mat4(1.0f), Vec3(0, -0.5f, 28)), glm::radians(30.0f),
                                        Vec3(0, 1, 0)) * glm::scale(cs::Mat4(1.0f), Vec3(79.2f, 1, 136.8f));
    struct Case {
        std::string what;
        cs::Item item;
        float eye;
        bool cut;
    };
    const std::vector<Case> cases{
        {"the ground slab", kGround, 3.0f, true},
        {"a ground plane", laid(shapeAt(MeshShape::Plane, {0, 0, 0}, {60, 1, 30})), 3.0f, true},
        {"a long narrow road", laid(shapeAt(MeshShape::Box, {0, 0, 24}, {7, 0.01f, 69})), 3.0f, true},
        {"turned about the upright: still level", turned, 3.0f, true},
        {"a yard smaller than a cut is worth", laid(shapeAt(MeshShape::Box, {0, -0.5f, 0}, {20, 1, 20})), 3.0f, false},
        {"textured by its own coordinates", ownCoordinates, 3.0f, false},
        {"untextured", untextured, 3.0f, false},
        {"see-through", seeThrough, 3.0f, false},
        {"dissolving", dissolving, 3.0f, false},
        {"showing a camera's picture", live, 3.0f, false},
        {"tilted (a ramp)", tilted, 3.0f, false},
        {"a model's piece", piece, 3.0f, false},
        {"seen from under its top", kGround, -2.0f, false},
    };
    for (const Case& c : cases) EXPECT_EQ(FloorCut::cuts(c.item, eyeView(c.eye)), c.cut) << c.what;
}

float depthOf(const cs::Item& floor, const cs::View& view, const Vec3& local) {
    return -(view.view * floor.instance.model * cs::Vec4(local, 1.0f)).z;
}

// The area a part covers in the shape's own units, each triangle wound to
// face up (a triangle facing down would be culled).
float upwardArea(const cs::MeshData& part) {
    float area = 0.0f;
    for (std::size_t t = 0; t + 2 < part.indices.size(); t += 3) {
        const Vec3 a = part.vertices[part.indices[t]].position, b = part.vertices[part.indices[t + 1]].position,
                   c = part.vertices[part.indices[t + 2]].position;
        const float facing = glm::cross(b - a, c - a).y;
        EXPECT_GE(facing, 0.0f) << "a triangle wound to face down";
        area += 0.5f * facing;
    }
    return area;
}

TEST(FloorCut, PartsCoverTheTopEachOnItsSideOfTheFog) {
    const cs::Item plane = laid(shapeAt(MeshShape::Plane, {0, 0, 20}, {60, 1, 60}));
    const cs::Item nearYard = laid(shapeAt(MeshShape::Plane, {0, 0, 5}, {30, 1, 30}));
    const cs::Item farField = laid(shapeAt(MeshShape::Plane, {0, 0, 200}, {60, 1, 60}));
    struct Case {
        std::string what;
        cs::Item floor;
        cs::View view;
        float nearShare;  // of the top's area; below 0: only some, not all nor none
    };
    const std::vector<Case> cases{
        {"the ground slab, looking along it", kGround, eyeView(), -1.0f},
        {"the ground slab, looking across a corner", kGround, eyeView(3.0f, {1, -0.3f, 1}), -1.0f},
        {"a plane, looking straight down", plane, eyeView(30.0f, {0.001f, -1, 0}), 1.0f},
        {"a yard wholly nearer than the fog", nearYard, eyeView(), 1.0f},
        {"a field wholly in the fog", farField, eyeView(), 0.0f},
    };
    for (const Case& c : cases) {
        cs::MeshData nearPart, farPart;
        FloorCut::cut(c.floor, c.view, nearPart, farPart);
        ASSERT_EQ(nearPart.vertices.size(), 5u) << c.what;
        ASSERT_EQ(farPart.vertices.size(), 5u) << c.what;
        EXPECT_EQ(nearPart.indices.size(), 9u) << c.what;
        EXPECT_EQ(farPart.indices.size(), 9u) << c.what;
        const float nearArea = upwardArea(nearPart), farArea = upwardArea(farPart);
        EXPECT_NEAR(nearArea + farArea, 1.0f, 1e-4f) << c.what;
        if (c.nearShare < 0.0f) {
            EXPECT_GT(nearArea, 0.01f) << c.what;
            EXPECT_GT(farArea, 0.01f) << c.what;
        } else {
            EXPECT_NEAR(nearArea, c.nearShare, 1e-4f) << c.what;
        }
        const float top = c.floor.shape == MeshShape::Box ? 0.5f : 0.0f;
        // An empty part is one point, drawn as nothing, wherever it lies.
        for (const cs::Vertex& v : nearPart.vertices) {
            EXPECT_EQ(v.position.y, top) << c.what;
            if (nearArea > 0.0f) {
                EXPECT_LE(depthOf(c.floor, c.view, v.position), cs::kFogStart + 1e-3f) << c.what;
            }
        }
        for (const cs::Vertex& v : farPart.vertices) {
            EXPECT_EQ(v.position.y, top) << c.what;
            if (farArea > 0.0f) {
                EXPECT_GE(depthOf(c.floor, c.view, v.position), cs::kFogStart - 1e-3f) << c.what;
            }
        }
        // Where both parts have corners on the cut, they are the same points
        // to the bit: a rounding apart would open a seam of pixels.
        if (c.nearShare < 0.0f) {
            std::set<std::tuple<float, float>> nearCorners, shared;
            for (const cs::Vertex& v : nearPart.vertices) nearCorners.insert({v.position.x, v.position.z});
            for (const cs::Vertex& v : farPart.vertices)
                if (nearCorners.count({v.position.x, v.position.z})) shared.insert({v.position.x, v.position.z});
            EXPECT_EQ(shared.size(), 2u) << c.what;
        }
    }
}

TEST(FloorCut, SidesAreTheBoxWithoutItsTop) {
    const FloorCut cut;
    const cs::MeshData& sides = cut.sides();
    EXPECT_EQ(sides.indices.size(), 30u);
    for (const std::uint32_t i : sides.indices) EXPECT_LT(sides.vertices[i].normal.y, 0.5f);
}

}  // namespace
