// The nitro button, the brake assist and the stabiliser on the player's car.
#include "PropsFixture.h"
#include "game/props/OnpointerDown.h"
#include "game/props/brake.h"
#include "game/props/stablecarscript.h"
#include "platform/Audio.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Vehicle.h"

namespace props::test {
namespace {

// Drives the aids through the same calls a finger or a trigger would make, steps the engine by
// frames or game time, and reads the result from the car, its body and the on-screen buttons.
// openWith() must come first, as it stores the chosen car and loads the scene that the other
// helpers look into. The nitro tests follow the torque up and down and the static flag
// nitroscript::nitroispredded that goes with the press. The last two tests take away the
// controller through which the aids find the car, and read the log for the notes that this leaves.
class Aids : public PropsFixture {
protected:
    // Opens the scene with the chosen car; the parking controller's countdown
    // has not let it go yet, which the aids do not mind.
    void openWith(int vehicle, const std::string& scene = "Aids") {
        // Stored before the scene opens, so the choice is in place while the scene loads.
        engine->prefs().setInt("vehicle", vehicle);
        open(scene);
    }
    // Looks the component up on each call, so the helpers stay usable after a test opens the scene
    // again; a reference kept from before would not.
    cs::CarController& car(int i = 0) { return component<cs::CarController>("Vehicles/Car" + std::to_string(i)); }
    // Returns a reference, so a test can also set the torque to start from a chosen value.
    float& torque(int i = 0) { return car(i).engineTorque; }
    void pressNitro() { at("UI/Nitro").get<OnpointerDown>()->onPointerDown(); }
    void releaseNitro() { at("UI/Nitro").get<OnpointerDown>()->onPointerUp(); }
    bool gasHeld() { return component<cs::HoldButton>("UI/Controls/Gas").held; }
    bool brakeHeld() { return component<cs::HoldButton>("UI/Controls/Brake").held; }
    bool nitroSounding() { return component<cs::AudioSource>("Sounds/Nos").isPlaying(); }
    float drag(int i = 0) { return component<cs::RigidBody>("Vehicles/Car" + std::to_string(i)).drag(); }
};

TEST_F(Aids, NitroHoldsTheGasAndClimbsAHundredAFrameToNineThousand) {
    openWith(0);
    pressNitro();
    EXPECT_TRUE(gasHeld());
    EXPECT_TRUE(nitroSounding());
    EXPECT_TRUE(nitroscript::nitroispredded);
    frames(1);
    EXPECT_FLOAT_EQ(torque(), 6100.0f);
    frames(29);
    EXPECT_FLOAT_EQ(torque(), 9000.0f) << "thirty frames from 6000";
    frames(10);
    EXPECT_FLOAT_EQ(torque(), 9000.0f);

    // The limit is tested before the step and the sum is not clamped: 8950 is below 9000, so a
    // full 100 is added, and 9050 then stops the climb.
    torque() = 8950.0f;
    frames(1);
    EXPECT_FLOAT_EQ(torque(), 9050.0f) << "one step past the ceiling";
    frames(5);
    EXPECT_FLOAT_EQ(torque(), 9050.0f) << "and no further";
}

// Both ceilings are one and a half times the car's own torque: 6000 gives 9000 and 5000 gives
// 7500. Each pass opens the scene again, so the second car starts from its configured value.
TEST_F(Aids, ReleasedNitroFallsBackToTheCarsOwnTorque) {
    struct Case {
        int vehicle;
        float configured, ceiling;
    };
    for (const Case c : {Case{0, 6000.0f, 9000.0f}, Case{1, 5000.0f, 7500.0f}}) {
        SCOPED_TRACE(c.vehicle);
        openWith(c.vehicle);
        pressNitro();
        frames(40);
        EXPECT_NEAR(torque(c.vehicle), c.ceiling, 0.1f) << "the ceiling in the car's own proportion";
        releaseNitro();
        EXPECT_FALSE(gasHeld());
        EXPECT_FALSE(nitroSounding());
        EXPECT_FALSE(nitroscript::nitroispredded);
        frames(1);
        // One frame is enough to see a drop, so the fall starts right after the release.
        EXPECT_LT(torque(c.vehicle), c.ceiling - 1.0f);
        frames(40);
        EXPECT_FLOAT_EQ(torque(c.vehicle), c.configured) << "back to the car's own, not below, not above";
        // The fall works only from above: 5500 on the first car stays 5500 and is not raised to
        // 6000.
        torque(c.vehicle) = c.configured - 500.0f;
        frames(5);
        EXPECT_FLOAT_EQ(torque(c.vehicle), c.configured - 500.0f) << "nothing to give back below the car's own";
    }
}

TEST_F(Aids, AnInactiveCarKeepsItsTorqueWhileTheButtonStillFollowsTheFinger) {
    openWith(0);
    // Switching off the parent object makes the car inactive as well, while the button lies under
    // UI and stays active.
    at("Vehicles").setActive(false);
    pressNitro();
    frames(10);
    EXPECT_FLOAT_EQ(torque(), 6000.0f);
    EXPECT_TRUE(gasHeld());
    EXPECT_TRUE(nitroSounding());
    releaseNitro();
    EXPECT_FALSE(gasHeld());
    EXPECT_FALSE(nitroSounding());
}

// The flag drives the torque, but the gas follows the button's own press and release. Clearing the
// flag from outside therefore lowers 9000 by 100 a frame, to 8000 after ten, and leaves the gas
// held.
TEST_F(Aids, ParkingWithNitroHeldLowersTheTorqueButLeavesTheGasHeld) {
    openWith(0);
    pressNitro();
    frames(30);
    nitroscript::nitroispredded = false;  // what the parking spot does when the car parks
    frames(10);
    EXPECT_FLOAT_EQ(torque(), 8000.0f);
    EXPECT_TRUE(gasHeld()) << "until the finger is lifted";
    releaseNitro();
    EXPECT_FALSE(gasHeld());
}

TEST_F(Aids, BrakeAssistSetsTheBodysDrag) {
    openWith(0);
    auto& assist = component<brake>("UI/BrakeAssist");
    // Ending writes the released drag of 0.01 even when no press came before; the untouched second
    // car still has 0 at the end.
    assist.BrakeEnd();
    EXPECT_FLOAT_EQ(drag(), 0.01f) << "a release without a press";
    assist.BrakeStart();
    EXPECT_FLOAT_EQ(drag(), 1.0f);
    // A second press sets the same drag again and does not add to it.
    assist.BrakeStart();
    EXPECT_FLOAT_EQ(drag(), 1.0f);
    at("UI/BrakeAssist").get<brake>()->onPointerUp();
    EXPECT_FLOAT_EQ(drag(), 0.01f) << "a finger lifted off the control";
    EXPECT_FLOAT_EQ(drag(1), 0.0f) << "only the chosen car";
}

TEST_F(Aids, TheStabiliserBrakesForASecondOfGameTimeAndSquaresTheCarUpOnce) {
    openWith(0);
    auto& stabiliser = component<stablecarscript>("Stabiliser");
    stabiliser.onTriggerEnter(at("Stranger"));
    EXPECT_FALSE(brakeHeld()) << "only the player's car";

    cs::SceneObject& player = at("Vehicles/Car0");
    // A copy, taken before the trigger, so that turning the car can be told from moving it.
    const cs::Vec3 where = player.position();
    stabiliser.onTriggerEnter(player);
    EXPECT_TRUE(brakeHeld());
    EXPECT_LT(degreesBetween(player.rotation(), at("Stabiliser").rotation()), 0.01f);
    EXPECT_LT(glm::distance(player.position(), where), 1e-5f) << "turned, not moved";
    // The test calls onTriggerEnter directly, so a disabled collider would not stop a second call;
    // the later check shows that the script itself ignores it.
    EXPECT_FALSE(component<cs::BoxCollider>("Stabiliser").enabled());

    // Game time adds up to 0.5 + 0.45 = 0.95 s with the brake still held, then 1.05 s with it
    // released. The 120 frozen frames in between add nothing.
    runFor(0.5);
    engine->setTimeScale(0.0f);
    frames(120);
    EXPECT_TRUE(brakeHeld()) << "the second waits while the game is frozen";
    engine->setTimeScale(1.0f);
    runFor(0.45);
    EXPECT_TRUE(brakeHeld());
    runFor(0.1);
    EXPECT_FALSE(brakeHeld());

    // Turns the car back to the identity rotation. The stabiliser stands more than 29 degrees away
    // from that, so a second squaring up would be noticed.
    player.setRotation(cs::Quat(1, 0, 0, 0));
    stabiliser.onTriggerEnter(player);
    EXPECT_FALSE(brakeHeld()) << "fired once per load";
    EXPECT_GT(degreesBetween(player.rotation(), at("Stabiliser").rotation()), 29.0f);

    open("Aids");
    // Looks both objects up again, since the earlier references belong to the scene that was
    // replaced.
    component<stablecarscript>("Stabiliser").onTriggerEnter(at("Vehicles/Car0"));
    EXPECT_TRUE(brakeHeld()) << "armed again by the next load";
}

TEST_F(Aids, WithoutAParkingControllerTheAidsDoNothingAndSaySoOnce) {
    // The pole stands 10 m ahead of the car; it starts facing away from it.
    cs::takeLogLines();
    // The log was emptied just before, so only lines from this scene are counted.
    openWith(0, "AidsAlone");
    pressNitro();
    frames(5);
    component<brake>("UI/BrakeAssist").BrakeStart();
    component<stablecarscript>("Stabiliser").onTriggerEnter(at("Vehicles/Car0"));
    frames(5);
    EXPECT_FLOAT_EQ(torque(), 6000.0f);
    // Zero and not 0.01 or 1: the brake assist never reached the body.
    EXPECT_FLOAT_EQ(drag(), 0.0f);
    EXPECT_TRUE(gasHeld()) << "the button still holds the gas as a finger would";
    const cs::SceneObject& pole = at("Pole");
    const cs::Vec3 toCar = glm::normalize(at("Vehicles/Car0").position() - pole.position());
    // The dot product of two unit vectors is the cosine of the angle between them, so 0.9999
    // allows less than one degree.
    EXPECT_GT(glm::dot(pole.forward(), toCar), 0.9999f) << "the pole faces the car being driven instead";
    int notes = 0;
    for (const std::string& line : cs::takeLogLines())
        if (line.find("no parking controller") != std::string::npos) ++notes;
    // Both the nitro and the pole had several frames in which to repeat themselves, so the exact
    // count also proves that each speaks once.
    EXPECT_EQ(notes, 4) << "one line for each aid and the look-at pole";
}

TEST_F(Aids, RouteModeWithoutARouteControllerFindsNoCar) {
    // Set before the scene opens, so the route mode already holds while its objects load.
    LevelController::Mode2 = true;
    cs::takeLogLines();
    openWith(0);
    pressNitro();
    frames(5);
    EXPECT_FLOAT_EQ(torque(), 6000.0f) << "the parking controller is not asked in the route mode";
    // Any number of matching lines will do here, unlike the exact count in the test above.
    bool noted = false;
    for (const std::string& line : cs::takeLogLines())
        noted = noted || line.find("no route controller") != std::string::npos;
    EXPECT_TRUE(noted);
}

}  // namespace
}  // namespace props::test
