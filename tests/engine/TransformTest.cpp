// World poses are kept between changes: after any change to an object or to
// one of its ancestors, or a change of parent, the world pose must be the one
// the chain of local poses gives.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "platform/SceneObject.h"

namespace {

using cs::SceneObject;
using cs::Vec3;

// Takes the local origin through the world matrix; w is 1, so the matrix's translation counts. The
// test judges position() separately.
Vec3 worldOrigin(const SceneObject& o) { return Vec3(o.localToWorld() * cs::Vec4(0.0f, 0.0f, 0.0f, 1.0f)); }

struct PoseChange {
    const char* name;
    std::function<void(SceneObject& root, SceneObject& middle, SceneObject& leaf, SceneObject& other)> apply;
    Vec3 leafAt;
};

class TransformTest : public ::testing::TestWithParam<PoseChange> {
protected:
    TransformTest() {
        middle.setLocalPosition({1, 0, 0});
        leaf.setLocalPosition({0, 0, 1});
        other.setLocalPosition({0, 10, 0});
    }
    // Declared first because members are initialised in this order: the references below are bound
    // to objects made in this engine's graph. The constructor body runs after them all, so it can
    // already place the objects.
    cs::Engine engine;
    SceneObject& root = engine.graph().createRoot("Root");
    SceneObject& middle = root.addChild("Middle");
    SceneObject& leaf = middle.addChild("Leaf");
    SceneObject& other = engine.graph().createRoot("Other");
};

TEST_P(TransformTest, KeptWorldPoseFollowsTheChange) {
    // This read comes before the change so that a world pose is already kept; if it were not
    // refreshed, the leaf would still be at (1, 0, 1) below.
    ASSERT_NEAR(glm::distance(worldOrigin(leaf), Vec3(1, 0, 1)), 0.0f, 1e-5f);
    GetParam().apply(root, middle, leaf, other);
    const Vec3 at = worldOrigin(leaf);
    EXPECT_NEAR(glm::distance(at, GetParam().leafAt), 0.0f, 1e-4f)
        << "at " << at.x << ", " << at.y << ", " << at.z;
    EXPECT_NEAR(glm::distance(leaf.position(), GetParam().leafAt), 0.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, TransformTest,
    ::testing::Values(
        PoseChange{"RootMoved", [](auto& root, auto&, auto&, auto&) { root.setLocalPosition({0, 5, 0}); }, {1, 5, 1}},
        PoseChange{"MiddleTurned",
                   [](auto&, auto& middle, auto&, auto&) {
                       // A quarter turn about +Y carries the leaf's local (0, 0, 1) to (1, 0, 0);
                       // the middle's own (1, 0, 0) is added to that.
                       middle.setLocalRotation(glm::angleAxis(glm::radians(90.0f), Vec3(0, 1, 0)));
                   },
                   {2, 0, 0}},
        PoseChange{"RootScaled", [](auto& root, auto&, auto&, auto&) { root.setLocalScale({2, 2, 2}); }, {2, 0, 2}},
        PoseChange{"LeafMovedUnderAnotherRoot",
                   [](auto&, auto&, auto& leaf, auto& other) {
                       leaf.setParent(&other);
                       // Must follow setParent, which changes the local pose to keep the world
                       // pose.
                       leaf.setLocalPosition({0, 0, 1});
                   },
                   {0, 10, 1}},
        PoseChange{"MiddleMovedUnderAnotherRoot",
                   [](auto&, auto& middle, auto&, auto& other) {
                       middle.setParent(&other);  // keeps its world pose
                       // Under the other root the middle's local position became (1, -10, 0), so
                       // raising that root to y = 20 puts the middle at (1, 10, 0) and the leaf
                       // one further along z.
                       other.setLocalPosition({0, 20, 0});
                   },
                   {1, 10, 1}},
        PoseChange{"AncestorMovedAfterALookWasKept",
                   [](auto& root, auto&, auto& leaf, auto&) {
                       (void)leaf.localToWorld();
                       root.setLocalPosition({3, 0, 0});
                       (void)root.localToWorld();  // the root's kept pose is newer than the leaf's
                   },
                   {4, 0, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
