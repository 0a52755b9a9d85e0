// What the drawn car shows of the driving: it dips its nose under hard
// braking, and its brake and reversing lights light up.
#include "MissionLevels.h"
#include "engine/vehicle/DrivingAccess.h"
#include "platform/Render.h"
#include "platform/Vehicle.h"

namespace levels::test {
namespace {

// Each light is judged against its colour at rest, read before any pedal is pressed, while the car
// goes through gas, brake and reverse in one run.
TEST_F(MissionLevels, TheBodyDipsUnderBrakingAndTheLightsFollowThePedalsAndGear) {
    open(1, 1);
    auto& controls = engine->drivingControls();
    cs::DrivingAccess::setScripted(controls, true);
    const cs::SceneObject* chassis = car->findChild("Chassis");
    ASSERT_NE(chassis, nullptr);
    // Returns a copy of the colour, so tailOff and reverseOff keep their values when the materials
    // change later.
    auto colourOf = [&](const char* light) { return chassis->findChild(light)->get<cs::MeshRenderer>()->material().color; };
    const cs::Vec4 tailOff = colourOf("TaillightL"), reverseOff = colourOf("ReverseLightL");

    // The order is gas, brake, steer, and an input holds over the following frames until the next
    // one is set.
    cs::DrivingAccess::setScriptedInput(controls, {1.0f, 0.0f, 0.0f});
    seconds(2.0);
    EXPECT_EQ(colourOf("TaillightL"), tailOff) << "no brake, no brake light";
    cs::DrivingAccess::setScriptedInput(controls, {0.0f, 1.0f, 0.0f});
    seconds(0.25);
    const cs::Vec3 lean = cs::toEulerDegrees(chassis->localRotation());
    EXPECT_GT(lean.x, 0.5f) << "nose down under the brake";
    EXPECT_NE(colourOf("TaillightL"), tailOff);
    EXPECT_GT(colourOf("TaillightL").r, tailOff.r);

    // The full brake is still held here, slowing the car further before the gear changes.
    seconds(2.0);
    car->get<cs::CarController>()->gearDown();
    cs::DrivingAccess::setScriptedInput(controls, {0.5f, 0.0f, 0.0f});
    frames(2);
    EXPECT_NE(colourOf("ReverseLightL"), reverseOff);
    EXPECT_EQ(colourOf("TaillightL"), tailOff);
}

}  // namespace
}  // namespace levels::test
