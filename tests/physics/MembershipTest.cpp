// Bodies and colliders join the physics when their object wakes and leave
// when it goes, across scene loads too.
#include "physics/PhysicsTestSupport.h"

namespace {

using namespace physics_test;

// A 1 m crate with gravity, dropped from the given height.
cs::SceneObject& dropCrate(cs::Engine& engine, float height) {
    cs::SceneObject& crate = engine.graph().createRoot("Crate");
    // At x = 5 the crate stays out of the Mover's way along z.
    crate.setPosition({5.0f, height, 0.0f});
    crate.add<cs::RigidBody>();
    crate.add<cs::BoxCollider>();
    return crate;
}

TEST(Membership, GroundThatGoesLetsTheCrateFall) {
    auto engine = startScene("bodies");
    cs::SceneObject& crate = dropCrate(*engine, 2.0f);
    runSeconds(*engine, 1.5);
    // The centre of a 1 m crate rests at half its height. The 1.5 m drop takes about 0.55 s at
    // 9.81 m/s², which leaves time to settle.
    EXPECT_NEAR(crate.position().y, 0.5f, 0.05f) << "resting on the ground";
    object(*engine, "Ground").destroy();
    runSeconds(*engine, 1.0);
    EXPECT_LT(crate.position().y, -1.0f) << "the ground left the world with its object";
}

TEST(Membership, SurvivorFallsOntoTheNextScenesGround) {
    auto engine = startScene("bodies");
    cs::SceneObject& crate = dropCrate(*engine, 2.0f);
    // Must come before the load, since the crate is used again after it.
    crate.keepAcrossLoads();
    runSeconds(*engine, 0.5);
    ASSERT_EQ(engine->loadSceneNow("bodies"), "");
    // Lifted again, so it has a fresh drop onto the new ground.
    crate.setPosition({5.0f, 4.0f, 0.0f});
    runSeconds(*engine, 2.0);
    EXPECT_NEAR(crate.position().y, 0.5f, 0.05f) << "simulated in the new world, stopped by its ground";
}

TEST(Membership, ObjectGoneBeforeItsFirstStepNeverReachesTheWorld) {
    auto engine = startScene("bodies");
    cs::SceneObject& blocker = engine->graph().createRoot("Blocker");
    blocker.setPosition({0.0f, 1.0f, 3.0f});
    blocker.add<cs::BoxCollider>().setSize({4.0f, 2.0f, 1.0f});
    // No frame has run since the blocker was created. It would have filled z from 2.5 to 3.5, so a
    // mover beyond 4 has passed its place.
    blocker.destroy();
    cs::SceneObject& mover = object(*engine, "Mover");
    mover.get<cs::RigidBody>()->setVelocity({0.0f, 0.0f, 5.0f});
    runSeconds(*engine, 1.0);
    EXPECT_GT(mover.position().z, 4.0f) << "the blocker must not stop the mover";
}

}  // namespace
