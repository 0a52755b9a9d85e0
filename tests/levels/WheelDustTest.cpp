// Dust behind the rear wheels: when a frame's motion counts as a skid, then
// the real car on level 1, launched, cruising and braked hard.
#include <vector>

#include "MissionLevels.h"
#include "engine/vehicle/DrivingAccess.h"
#include "game/props/WheelDust.h"
#include "platform/Vehicle.h"

namespace levels::test {
namespace {

TEST(WheelDustSkid, CountsWheelspinLockedWheelsAndFastTightTurns) {
    struct Case {
        const char* what;
        WheelDust::Motion motion;  // kmh, kmh a second, gas, share of full lock, wheels on the ground
        bool skids;
    };
    const std::vector<Case> cases = {
        {"full throttle off the line", {4.0f, 11.0f, 1.0f, 0.0f, 4}, true},
        {"half throttle off the line", {4.0f, 6.0f, 0.5f, 0.0f, 4}, false},
        {"full throttle at a standstill, held", {0.0f, 0.0f, 1.0f, 0.0f, 4}, false},
        {"full throttle once under way", {25.0f, 9.0f, 1.0f, 0.0f, 4}, false},
        {"hard braking at speed", {25.0f, -27.0f, 0.0f, 0.0f, 4}, true},
        {"hard braking in reverse", {-12.0f, 27.0f, 0.0f, 0.0f, 4}, true},
        {"speeding up hard in reverse is no braking", {-12.0f, -27.0f, 1.0f, 0.0f, 4}, false},
        {"gentle braking", {25.0f, -8.0f, 0.0f, 0.0f, 4}, false},
        {"hard braking, all but stopped", {4.0f, -27.0f, 0.0f, 0.0f, 4}, false},
        {"tight turn taken fast", {28.0f, 0.0f, 0.4f, 0.8f, 4}, true},
        {"tight turn at a crawl", {8.0f, 0.0f, 0.2f, 0.9f, 4}, false},
        {"wide turn taken fast", {28.0f, 0.0f, 0.4f, 0.3f, 4}, false},
        {"airborne off a ramp", {28.0f, -30.0f, 0.0f, 0.9f, 1}, false},
        {"cruising", {30.0f, 0.5f, 0.6f, 0.05f, 4}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(WheelDust::skids(c.motion, WheelDust::Limits{}), c.skids) << c.what;
}

class WheelDustOnTheRoad : public MissionLevels {
protected:
    void drive(cs::DriveInput input, double forSeconds) {
        cs::DrivingAccess::setScripted(engine->drivingControls(), true);
        cs::DrivingAccess::setScriptedInput(engine->drivingControls(), input);
        seconds(forSeconds);
    }
    bool dusty() { return shown("GameData/Vehicles/Vehicle0/DustL") && shown("GameData/Vehicles/Vehicle0/DustR"); }
};

TEST_F(WheelDustOnTheRoad, ALaunchAndAHardStopThrowDustAndCruisingDoesNot) {
    open(1);
    EXPECT_FALSE(dusty()) << "standing on the start";
    drive({1.0f, 0.0f, 0.0f}, 0.5);
    EXPECT_TRUE(dusty()) << "wheelspin off the line";
    drive({0.45f, 0.0f, 0.0f}, 1.5);
    EXPECT_FALSE(dusty()) << "cruising on";
    drive({0.0f, 1.0f, 0.0f}, 0.2);
    EXPECT_TRUE(dusty()) << "wheels locked under hard braking";
}

}  // namespace
}  // namespace levels::test
