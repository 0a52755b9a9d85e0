#pragma once
// Driving the test car of the "car" scene as the automation would.
#include <cmath>

#include "engine/vehicle/DrivingAccess.h"
#include "physics/PhysicsTestSupport.h"

namespace physics_test {

class CarFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine = startScene("car");
        car = object(*engine, "Car").get<cs::CarController>();
        runSeconds(*engine, 1.0);  // settle on the springs
    }
    void drive(float gas, float brake, float steer) {
        auto& dc = engine->drivingControls();
        cs::DrivingAccess::setScripted(dc, true);
        cs::DrivingAccess::setScriptedInput(dc, {gas, brake, steer});
    }
    cs::SceneObject& carObject() { return car->object(); }
    // Drives with full gas until the speed reaches kmh (forward or backward).
    bool reach(float kmh, double limitSeconds = 20.0) {
        drive(1.0f, 0.0f, 0.0f);
        for (int i = 0; i < limitSeconds * 60; ++i) {
            engine->runFrame();
            if (std::abs(car->speedKmh()) >= kmh) return true;
        }
        return false;
    }
    std::unique_ptr<cs::Engine> engine;
    cs::CarController* car = nullptr;
};

}  // namespace physics_test
