// The keyboard as a player drives with it, through the automation's "key"
// command, which feeds the same path as the window's keys.
#include <vector>

#include "engine/automation/Automation.h"
#include "engine/vehicle/DesktopDriving.h"
#include "physics/VehicleSupport.h"

namespace {

using namespace physics_test;
using nlohmann::json;

// Drives the car with key commands sent as JSON to an automation server, then checks the speed,
// gear and pedal input that come out after real frames. A key counts as held from its down command
// until its up command, so tests must send both to make a second press. The KeyboardSteering tests
// do without engine and server: they call shape on a bare DesktopDriving with a fixed step of 1/60
// second, so steering can be checked frame by frame.
class Keyboard : public CarFixture {
protected:
    void SetUp() override {
        CarFixture::SetUp();
        server = std::make_unique<cs::AutomationServer>(*engine);
    }
    // Returns the answer whether or not the command was accepted. The refusal test needs that;
    // key() insists on ok.
    json ask(const json& command) {
        bool quit = false;
        return json::parse(server->handleLine(command.dump(), quit));
    }
    void key(const char* name, bool down) {
        const json answer = ask({{"cmd", "key"}, {"key", name}, {"down", down}});
        // A failed ASSERT leaves only this helper, and the calling test goes on.
        ASSERT_TRUE(answer["ok"].get<bool>()) << answer.dump();
    }
    // Runs frames until the condition holds; false if it never does.
    template <typename Condition>
    bool runUntil(Condition done, double limitSeconds) {
        // Time is counted in frames, 60 to the second: a limit of 6.0 allows 360 frames. The
        // condition is looked at after each frame, not before the first.
        for (int i = 0; i < limitSeconds * 60; ++i) {
            engine->runFrame();
            if (done()) return true;
        }
        return false;
    }
    // Belongs to the derived class, so it is destroyed before the engine it was built on.
    std::unique_ptr<cs::AutomationServer> server;
};

TEST_F(Keyboard, HeldDownBrakesThenReversesAndUpBrakesThenDrives) {
    key("Up", true);
    // 15 km/h is 4.2 m/s, enough for the car to be still rolling after the 0.2 seconds of braking
    // below.
    ASSERT_TRUE(runUntil([&] { return car->speedKmh() > 15.0f; }, 6.0));
    key("Up", false);
    key("Down", true);
    // Rolling forward, Down is the brake: the gear stays until the car stands.
    runSeconds(*engine, 0.2);
    EXPECT_EQ(car->gear(), cs::Gear::Forward);
    EXPECT_GT(car->input.brake, 0.9f);
    EXPECT_EQ(car->input.gas, 0.0f);
    // Down is not released in between: the same press that braked must go on to change the gear
    // and drive backwards.
    ASSERT_TRUE(runUntil([&] { return car->speedKmh() < -5.0f; }, 6.0)) << "holding Down never drove backwards";
    EXPECT_EQ(car->gear(), cs::Gear::Reverse);
    key("Down", false);
    key("W", true);
    runSeconds(*engine, 0.1);
    EXPECT_EQ(car->gear(), cs::Gear::Reverse) << "still rolling back: W brakes first";
    ASSERT_TRUE(runUntil([&] { return car->speedKmh() > 5.0f; }, 6.0));
    EXPECT_EQ(car->gear(), cs::Gear::Forward);
}

TEST_F(Keyboard, SpaceOnlyBrakesAndTheGearKeyFlipsTheGear) {
    key("Space", true);
    // Long enough to stand still with the brake held. Down would go into reverse here, Space must
    // not.
    runSeconds(*engine, 2.0);
    EXPECT_NEAR(car->speedKmh(), 0.0f, 0.1f);
    EXPECT_EQ(car->gear(), cs::Gear::Forward);
    key("Space", false);
    key("G", true);
    runSeconds(*engine, 0.1);
    EXPECT_EQ(car->gear(), cs::Gear::Reverse);
    runSeconds(*engine, 0.5);
    EXPECT_EQ(car->gear(), cs::Gear::Reverse) << "holding the gear key changes it once";
    key("G", false);
    // The release makes this a new press, so the gear flips back. The lower-case name works for
    // the same key.
    key("g", true);
    runSeconds(*engine, 0.1);
    EXPECT_EQ(car->gear(), cs::Gear::Forward);
}

TEST_F(Keyboard, NoKeysLeaveTheScriptedDrivingAsItIs) {
    drive(0.0f, 0.0f, 0.0f);
    car->gearDown();
    // Pressed and released with no frame between, so no key is held when the frames run. The gear
    // and the scripted input must then come through unchanged.
    key("Down", true);
    key("Down", false);
    drive(0.6f, 0.0f, 0.3f);
    runSeconds(*engine, 1.0);
    EXPECT_EQ(car->gear(), cs::Gear::Reverse);
    EXPECT_FLOAT_EQ(car->input.gas, 0.6f);
    EXPECT_FLOAT_EQ(car->input.steer, 0.3f);
}

// The wheel follows a held key gradually: a tap is a small correction, a
// hold reaches full lock, and letting go straightens up faster than it turned.
TEST(KeyboardSteering, RampsInSlowlyAndOutQuickly) {
    struct Case {
        const char* what;
        double holdSeconds;
        float lo, hi;  // the steering when the key comes up
    };
    // The bounds fit a rate of 2 per second: 6 frames give 0.2, 15 frames give 0.5, and a full
    // second is cut off at 1.
    const std::vector<Case> cases = {{"a tap", 0.1, 0.15f, 0.25f},
                                     {"a quarter second", 0.25, 0.45f, 0.55f},
                                     {"a hold", 1.0, 1.0f, 1.0f}};
    for (const Case& c : cases) {
        cs::DesktopDriving keys;
        cs::CarController car;
        const float dt = 1.0f / 60.0f;
        keys.setKey(cs::DesktopDriving::Key::Right, true);
        cs::DriveInput in;
        // Adding 0.5 rounds to the nearest frame; a bare cast would lose one if the product fell
        // just below a whole number.
        for (int i = 0; i < static_cast<int>(c.holdSeconds * 60 + 0.5); ++i) in = keys.shape(car, dt);
        EXPECT_GE(in.steer, c.lo) << c.what;
        EXPECT_LE(in.steer, c.hi) << c.what;
        keys.setKey(cs::DesktopDriving::Key::Right, false);
        int framesBack = 0;
        while (keys.shape(car, dt).steer > 0.0f && framesBack < 600) ++framesBack;
        // The limit is half the frames held, plus one: 4 after the tap, 31 after the hold. The cap
        // of 600 in the loop ends it if the steering never gets back to zero.
        EXPECT_LE(framesBack, static_cast<int>(c.holdSeconds * 60 / 2) + 1) << c.what << ": straightening up is quicker";
        EXPECT_EQ(car.gear(), cs::Gear::Forward);
    }
}

TEST(KeyboardSteering, SwappingSidesPassesTheCentreQuickly) {
    cs::DesktopDriving keys;
    cs::CarController car;
    const float dt = 1.0f / 60.0f;
    keys.setKey(cs::DesktopDriving::Key::A, true);
    for (int i = 0; i < 60; ++i) keys.shape(car, dt);
    EXPECT_FLOAT_EQ(keys.keyboardSteer(), -1.0f);
    keys.setKey(cs::DesktopDriving::Key::A, false);
    // Both keys change before the next shape call, so no frame sees neither or both held.
    keys.setKey(cs::DesktopDriving::Key::D, true);
    for (int i = 0; i < 15; ++i) keys.shape(car, dt);  // a quarter second back to the centre
    EXPECT_NEAR(keys.keyboardSteer(), 0.0f, 0.01f);
    for (int i = 0; i < 30; ++i) keys.shape(car, dt);  // then out at the slow rate
    EXPECT_NEAR(keys.keyboardSteer(), 1.0f, 0.01f);
}

TEST_F(Keyboard, KeyCommandRefusesWhatIsNotAKey) {
    struct Bad {
        json command;
        const char* mentions;
    };
    // Each command spoils one field: an unknown name, a number as the name, no name, no state, and
    // a number as the state. So 1 does not pass for true.
    const std::vector<Bad> bad = {{{{"cmd", "key"}, {"key", "Enter"}, {"down", true}}, "unknown key \"Enter\""},
                                  {{{"cmd", "key"}, {"key", 7}, {"down", true}}, "\"key\""},
                                  {{{"cmd", "key"}, {"down", true}}, "\"key\""},
                                  {{{"cmd", "key"}, {"key", "Up"}}, "\"down\""},
                                  {{{"cmd", "key"}, {"key", "Up"}, {"down", 1}}, "\"down\""}};
    for (const Bad& b : bad) {
        const json answer = ask(b.command);
        EXPECT_FALSE(answer["ok"].get<bool>()) << b.command.dump();
        // An answer without an error text gives an empty string here, which fails the check
        // instead of throwing.
        EXPECT_NE(answer.value("error", "").find(b.mentions), std::string::npos) << answer.dump();
    }
}

}  // namespace
