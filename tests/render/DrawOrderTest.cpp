// The order surfaces are drawn in: opaque ones nearest first, floors after
// everything else with the highest first, see-through ones farthest first;
// and what counts as a floor.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/window/DrawOrder.h"
#include "render/ShapeItem.h"

namespace {

using cs::MeshShape;
using cs::Vec3;
using cs::test::shapeAt;

// From 2 m up, 10 m behind the origin, looking along +Z.
cs::View eyeView() {
    cs::View v;
    // The height matters as well as the distance: the slabs meant as floors in the two ordering
    // tests have their tops at 1.15 or lower, beneath this eye.
    v.position = {0.0f, 2.0f, -10.0f};
    v.view = glm::lookAt(v.position, v.position + Vec3(0, 0, 1), Vec3(0, 1, 0));
    v.projection = glm::perspective(glm::radians(60.0f), 16.0f / 9.0f, 0.1f, 500.0f);
    v.pixelsPerUnit = 600.0f;
    return v;
}

TEST(DrawOrder, WhatIsAFloor) {
    // Centred at -0.5 and 1 high, so its top lies at y = 0.
    const cs::Item ground = shapeAt(MeshShape::Box, {0, -0.5f, 20}, {80, 1, 140});
    // 0.02 high against 0.15 on its narrower side. The kerb among the cases is 0.2 against 0.3, so
    // great length alone does not make a floor.
    const cs::Item line = shapeAt(MeshShape::Box, {0, 0.01f, 5}, {0.15f, 0.02f, 3});
    const cs::Item plane = shapeAt(MeshShape::Plane, {0, 0, 0}, {10, 1, 10});
    struct Case {
        std::string what;
        cs::Item item;
        float eye;
        bool floor;
    };
    cs::Item piece = ground;
    // The item keeps only a pointer to the mesh, so the mesh has to outlive it. An empty one will
    // do, as having a mesh is what counts here.
    static const cs::MeshData kPieceMesh;
    // The piece is otherwise a copy of the ground slab, so a different answer for it can come only
    // from the mesh.
    piece.mesh = &kPieceMesh;
    // The ground appears twice on purpose: with its top at 0 it is a floor for an eye at 2 but not
    // for one at -3.
    const std::vector<Case> cases{
        {"a ground slab under the eye", ground, 2.0f, true},
        {"a painted line", line, 2.0f, true},
        {"a plane, whatever its own height", plane, 2.0f, true},
        {"a slab over the eye (a deck's underside)", shapeAt(MeshShape::Box, {0, 4, 0}, {20, 0.3f, 20}), 2.0f, false},
        {"the ground seen from under it", ground, -3.0f, false},
        {"a kerb: long but not flat", shapeAt(MeshShape::Box, {3, 0.1f, 0}, {0.3f, 0.2f, 10}), 2.0f, false},
        {"a wall", shapeAt(MeshShape::Box, {0, 1, 8}, {20, 2, 0.3f}), 2.0f, false},
        {"a flat cylinder (a turntable)", shapeAt(MeshShape::Cylinder, {0, 0.05f, 0}, {6, 0.1f, 6}), 2.0f, false},
        {"a model's piece", piece, 2.0f, false},
    };
    for (const Case& c : cases) EXPECT_EQ(cs::isFloor(c.item, c.eye), c.floor) << c.what;
}

TEST(DrawOrder, NearestFirstThenFloorsHighestFirstAndSeeThroughFarthestFirst) {
    struct Named {
        std::string name;
        cs::Item item;
    };
    // Listed in neither of the expected orders, so the ranks have to do the sorting.
    std::vector<Named> scene{
        {"ground", shapeAt(MeshShape::Box, {0, -0.5f, 20}, {80, 1, 140})},
        {"far building", shapeAt(MeshShape::Box, {0, 10, 80}, {20, 20, 20})},
        {"road", shapeAt(MeshShape::Box, {0, 0.02f, 20}, {8, 0.04f, 140})},
        {"near car", shapeAt(MeshShape::Box, {0, 0.7f, -2}, {2, 1.4f, 4})},
        {"near puff", shapeAt(MeshShape::Sphere, {0, 0.5f, -4}, {0.4f, 0.4f, 0.4f}, true)},
        {"far puff", shapeAt(MeshShape::Sphere, {0, 0.5f, 30}, {0.4f, 0.4f, 0.4f}, true)},
        {"cone", shapeAt(MeshShape::Cone, {2, 0.4f, 10}, {0.5f, 0.8f, 0.5f})},
    };
    const cs::View v = eyeView();
    // The see-through ones among themselves, the opaque ones among themselves:
    // they are drawn in batches of their own.
    auto order = [&](bool transparent) {
        std::vector<Named> kind;
        for (const Named& n : scene)
            if (n.item.key.transparent == transparent) kind.push_back(n);
        // The lower rank is drawn first. std::sort does not keep the order of equal elements, so
        // the expected lists rely on the ranks being different.
        std::sort(kind.begin(), kind.end(),
                  [&](const Named& a, const Named& b) { return cs::drawRank(a.item, v) < cs::drawRank(b.item, v); });
        std::vector<std::string> names;
        for (const Named& n : kind) names.push_back(n.name);
        return names;
    };
    // Along the view the car is 8 m away, the cone 20 and the building 90. Near surfaces first
    // lets the depth test skip what they hide. The floors follow by height, the road's top at 0.04
    // before the ground's at 0.
    EXPECT_EQ(order(false), (std::vector<std::string>{"near car", "cone", "far building", "road", "ground"}));
    // The puffs are 40 m and 6 m away; blending needs the farther one already drawn.
    EXPECT_EQ(order(true), (std::vector<std::string>{"far puff", "near puff"}));
}

TEST(DrawOrder, BatchesOfFloorsGoHighestFirstAfterTheShapes) {
    const cs::View v = eyeView();
    struct Batch {
        std::string name;
        cs::BatchKey key;
        std::vector<cs::Item> items;
    };
    // Only the texture differs between these keys, which is what makes paving, road and concrete
    // separate batches.
    auto floorKey = [](GLuint texture) { return cs::BatchKey{texture, false, false, true, true}; };
    const cs::Item paving = shapeAt(MeshShape::Box, {0, -0.5f, 20}, {80, 1, 140});
    const cs::Item road = shapeAt(MeshShape::Box, {0, 0.02f, 20}, {8, 0.04f, 140});
    // Its top is at 1.0 + 0.15 = 1.15, the highest of the floors and still under the eye.
    const cs::Item deck = shapeAt(MeshShape::Box, {0, 1.0f, 40}, {30, 0.3f, 30});
    // As wide as a floor might be, but 2 high and only 0.3 deep.
    const cs::Item wall = shapeAt(MeshShape::Box, {0, 1, 60}, {60, 2, 0.3f});
    const cs::Item car = shapeAt(MeshShape::Box, {0, 0.7f, -2}, {2, 1.4f, 4});
    const cs::Item puff = shapeAt(MeshShape::Sphere, {0, 0.5f, 4}, {0.4f, 0.4f, 0.4f}, true);
    struct Case {
        std::string what;
        std::vector<Batch> batches;  // in the order the scene lists them
        std::vector<std::string> drawn;
    };
    const std::vector<Case> cases{
        {"the road over the paving goes first, though listed after it",
         {{"paving", floorKey(2), {paving}}, {"road", floorKey(3), {road}}, {"car", {}, {car}}},
         {"car", "road", "paving"}},
        {"a batch ranks by its highest floor: the deck's concrete before the road",
         {{"road", floorKey(3), {road}}, {"concrete", floorKey(4), {paving, deck}}},
         {"concrete", "road"}},
        {"a wide wall, which holds no floor, before every floor",
         {{"paving", floorKey(2), {paving}}, {"wall", cs::BatchKey{0, false, false, false, true}, {wall}}},
         {"wall", "paving"}},
        {"see-through surfaces after the floors, the shapes before them",
         {{"puffs", cs::BatchKey{0, true, false, false}, {puff}}, {"paving", floorKey(2), {paving}}, {"car", {}, {car}}},
         {"car", "paving", "puffs"}},
    };
    for (const Case& c : cases) {
        std::vector<cs::BatchFloors> floors;
        for (const Batch& b : c.batches) {
            cs::BatchFloors f;
            f.key = b.key;
            // Each item's rank goes in, so one high floor can lift the whole batch: the concrete
            // holds paving at 0, below the road, yet its deck at 1.15 puts it first.
            for (const cs::Item& item : b.items) f.add(cs::drawRank(item, v));
            floors.push_back(f);
        }
        std::vector<std::string> drawn;
        // batchOrder() returns positions in floors, which was filled in the order of c.batches, so
        // the same index finds the name.
        for (const std::size_t b : cs::batchOrder(floors)) drawn.push_back(c.batches[b].name);
        // Comparing whole lists also catches a batch that was dropped or drawn twice.
        EXPECT_EQ(drawn, c.drawn) << c.what;
    }
}

}  // namespace
