// Moving bodies are drawn between their last two physics poses: a 50 Hz
// simulation must move smoothly on a 60 Hz display, what rides on a body
// must be drawn with it, and game code keeps seeing the physics pose.
#include <algorithm>
#include <vector>


#include "engine/automation/Automation.h"
#include "engine/physics/PhysicsSystem.h"
#include "physics/VehicleSupport.h"

namespace {

using namespace physics_test;

cs::Vec3 origin(const cs::Mat4& m) { return cs::Vec3(m[3]); }

struct Drive {
    std::unique_ptr<cs::Engine> engine;
    const cs::PhysicsSystem* physics = nullptr;
};

// The test car on full throttle for a second and a half (well short of the
// gate across its road).
Drive cruising() {
    Drive d{startScene("car")};
    d.physics = d.engine->system<cs::PhysicsSystem>();
    cs::AutomationServer server(*d.engine);
    bool quit = false;
    const auto answer = nlohmann::json::parse(server.handleLine(R"({"cmd":"drive","gas":1})", quit));
    EXPECT_EQ(answer["ok"], true) << answer.dump();
    runSeconds(*d.engine, 1.5);
    return d;
}

TEST(DrawnPose, MovesSmoothlyWhereTheSimulationJumps) {
    Drive d = cruising();
    ASSERT_NE(d.physics, nullptr);
    const cs::SceneObject& car = object(*d.engine, "Car");
    std::vector<float> drawnSteps, physicsSteps;
    cs::Vec3 lastDrawn = origin(d.physics->drawMatrix(car, static_cast<float>(d.engine->physicsAlpha())));
    cs::Vec3 lastPhysics = car.position();
    for (int i = 0; i < 30; ++i) {
        d.engine->runFrame();
        const cs::Vec3 drawn = origin(d.physics->drawMatrix(car, static_cast<float>(d.engine->physicsAlpha())));
        drawnSteps.push_back(glm::length(drawn - lastDrawn));
        physicsSteps.push_back(glm::length(car.position() - lastPhysics));
        lastDrawn = drawn;
        lastPhysics = car.position();
    }
    // Five physics steps to six frames: one frame in six sees no step.
    EXPECT_LT(*std::min_element(physicsSteps.begin(), physicsSteps.end()), 1e-4f);
    // Drawn, it moves a little further each frame as it speeds up.
    for (std::size_t i = 1; i < drawnSteps.size(); ++i) {
        ASSERT_GT(drawnSteps[i - 1], 0.05f) << "frame " << i - 1 << ": the drawn car hardly moved";
        EXPECT_NEAR(drawnSteps[i] / drawnSteps[i - 1], 1.0f, 0.1f)
            << "frame " << i << ": drawn " << drawnSteps[i - 1] << " then " << drawnSteps[i] << " m";
    }
}

TEST(DrawnPose, RunsFromTheLastStepToTheCurrentAndCarriesChildren) {
    Drive d = cruising();
    const cs::SceneObject& car = object(*d.engine, "Car");
    const cs::SceneObject& body = object(*d.engine, "Car/Body");
    const cs::Vec3 before = car.position();
    // Frames until one that takes a physics step.
    for (int i = 0; i < 6 && car.position() == before; ++i) d.engine->runFrame();
    ASSERT_NE(car.position(), before);
    const cs::Vec3 now = car.position();
    EXPECT_LT(glm::length(origin(d.physics->drawMatrix(car, 1.0f)) - now), 1e-5f) << "alpha 1 is the physics pose";
    EXPECT_LT(glm::length(origin(d.physics->drawMatrix(car, 0.0f)) - before), 0.02f) << "alpha 0 is the step before";
    const cs::Vec3 half = origin(d.physics->drawMatrix(car, 0.5f));
    EXPECT_LT(glm::length(half - (before + now) * 0.5f), 0.02f);
    // The child is drawn where it sits on the drawn car.
    const cs::Mat4 carDrawn = d.physics->drawMatrix(car, 0.5f);
    const cs::Mat4 expected = carDrawn * glm::inverse(car.localToWorld()) * body.localToWorld();
    const cs::Mat4 drawn = d.physics->drawMatrix(body, 0.5f);
    for (int c = 0; c < 4; ++c) EXPECT_LT(glm::length(drawn[c] - expected[c]), 1e-4f) << "column " << c;
    // Drawing changed nothing the game sees.
    EXPECT_EQ(car.position(), now);
}

}  // namespace
