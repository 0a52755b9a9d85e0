// The car's handling figures, measured under the real physics on open ground.
#include <algorithm>

#include "physics/VehicleSupport.h"

namespace {

using namespace physics_test;

// Measures speed, braking distance, turning circle, stability, standstill and hill holding by
// scripting gas, brake and steering and reading the car's state after simulated frames. Each test
// starts from a fresh engine whose car has settled on its springs and was then moved to open
// ground. A test sets the pedals with drive, lets frames run on that input, and compares position,
// speed or tilt with bounds wide enough for small changes in tuning.
class Handling : public CarFixture {
protected:
    void SetUp() override {
        // The base must run first: it creates the engine and the car pointer that carObject() goes
        // through.
        CarFixture::SetUp();
        carObject().setPosition({-100.0f, 0.0f, -100.0f});  // away from the gate
        engine->runFrame();
    }
};

TEST_F(Handling, TopSpeedsAreAParkingGamePace) {
    drive(1.0f, 0.0f, 0.0f);
    runSeconds(*engine, 12.0);
    EXPECT_NEAR(car->speedKmh(), 40.0f, 2.0f);
    // The car is braked before the gear changes, so the gas then drives it backwards from rest.
    // Speed is signed, hence the -15 below.
    drive(0.0f, 1.0f, 0.0f);
    runSeconds(*engine, 4.0);
    car->gearDown();
    drive(1.0f, 0.0f, 0.0f);
    runSeconds(*engine, 8.0);
    EXPECT_NEAR(car->speedKmh(), -15.0f, 1.0f);
}

TEST_F(Handling, StopsFromThirtyInUnderSixMetres) {
    ASSERT_TRUE(reach(30.0f));
    const cs::Vec3 from = carObject().position();
    drive(0.0f, 1.0f, 0.0f);
    runSeconds(*engine, 4.0);
    const float distance = glm::distance(from, carObject().position());
    // From 30 km/h (8.33 m/s), even braking takes v²/2d: about 5.8 m/s² over 6 m and 11.6 m/s²
    // over 3 m. The two bounds keep the mean braking between those.
    EXPECT_LT(distance, 6.0f);
    EXPECT_GT(distance, 3.0f) << "a stop this short would feel like a wall";
    EXPECT_NEAR(car->speedKmh(), 0.0f, 0.1f);
}

TEST_F(Handling, TurningCircleIsAboutTenMetres) {
    // Creep at walking pace on full lock and measure the circle of the car's middle.
    drive(0.0f, 0.0f, 1.0f);
    runSeconds(*engine, 0.5);
    // The corners start inside out, so the first sample replaces both.
    cs::Vec3 lo(1e9f), hi(-1e9f);
    for (int i = 0; i < 20 * 60; ++i) {
        // Gas is cut at 6 km/h and given again below it, which holds the pace. At 1.67 m/s, the 19
        // seconds measured cover about 32 m, just enough to go once round a 10 m circle.
        drive(car->speedKmh() < 6.0f ? 0.4f : 0.0f, 0.0f, 1.0f);
        engine->runFrame();
        // The first second is left out.
        if (i > 60) {
            lo = glm::min(lo, carObject().position());
            hi = glm::max(hi, carObject().position());
        }
    }
    const float across = std::max(hi.x - lo.x, hi.z - lo.z);
    // The kerb-to-kerb circle is traced by the outer front wheel, a track
    // and a bit wider than the middle's.
    EXPECT_GT(across, 7.0f);
    EXPECT_LT(across, 10.0f);
    EXPECT_LT(hi.x, -100.0f + 0.5f) << "steering right turns towards the car's right, -X";
}

TEST_F(Handling, FullLockAtTopSpeedDoesNotRollOver) {
    ASSERT_TRUE(reach(38.0f));
    drive(1.0f, 0.0f, 1.0f);
    float lowestUp = 1.0f;
    for (int i = 0; i < 6 * 60; ++i) {
        engine->runFrame();
        // The y of the up vector is the cosine of the tilt, so 0.9 allows about 26 degrees.
        lowestUp = std::min(lowestUp, carObject().up().y);
    }
    EXPECT_GT(lowestUp, 0.9f);
    EXPECT_EQ(car->wheelsOnGround(), 4);
}

TEST_F(Handling, StandsStillWithoutJitter) {
    drive(0.0f, 0.0f, 0.0f);
    runSeconds(*engine, 2.0);
    const cs::Vec3 start = carObject().position();
    cs::Vec3 last = start;
    float drift = 0.0f, shake = 0.0f;
    for (int i = 0; i < 3 * 60; ++i) {
        engine->runFrame();
        // Shake is the largest jump between two frames, drift the largest distance from the start.
        // A slow creep would pass the first check and fail the second.
        shake = std::max(shake, glm::distance(last, carObject().position()));
        last = carObject().position();
        drift = std::max(drift, glm::distance(start, last));
    }
    EXPECT_LT(shake, 0.001f) << "frame to frame";
    EXPECT_LT(drift, 0.005f);
}

TEST_F(Handling, HoldsOnATenPercentSlopeWithoutGas) {
    // A ramp rising along +Z by 1 in 10.
    const float pitch = -glm::degrees(std::atan(0.1f));
    cs::SceneObject& ramp = engine->graph().createRoot("Ramp");
    ramp.setPosition({100.0f, 2.0f, 0.0f});
    ramp.setRotation(cs::eulerDegrees({pitch, 0.0f, 0.0f}));
    ramp.add<cs::BoxCollider>().setSize({12.0f, 1.0f, 60.0f});
    carObject().setRotation(ramp.rotation());
    // The ramp is 1 m thick, so its surface lies 0.5 m along its up axis from the centre. The
    // car's origin starts 5 cm above that and has two seconds to settle.
    carObject().setPosition(ramp.position() + ramp.up() * 0.55f);
    drive(0.0f, 0.0f, 0.0f);
    runSeconds(*engine, 2.0);
    ASSERT_EQ(car->wheelsOnGround(), 4);
    const cs::Vec3 parked = carObject().position();
    runSeconds(*engine, 5.0);
    EXPECT_LT(glm::distance(parked, carObject().position()), 0.02f);
    // And it still climbs it with gas.
    drive(1.0f, 0.0f, 0.0f);
    runSeconds(*engine, 2.0);
    EXPECT_GT(car->speedKmh(), 10.0f);
}

}  // namespace
