// Dust behind the rear wheels: when a frame's motion counts as a skid or as
// speed over loose ground, then the real car launched, cruising and braked
// hard on level 1's asphalt, and driven along level 3's gravel yard.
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

TEST(WheelDustLooseGround, SpeedOverLooseGroundRaisesDustAndSkidsRaiseItAnywhere) {
    struct Case {
        const char* what;
        WheelDust::Motion motion;  // kmh, kmh a second, gas, share of full lock, wheels on the ground, loose ground
        bool dust;
    };
    const std::vector<Case> cases = {
        {"cruising on gravel", {30.0f, 0.5f, 0.6f, 0.05f, 4, true}, true},
        {"cruising on asphalt", {30.0f, 0.5f, 0.6f, 0.05f, 4, false}, false},
        {"reversing fast on gravel", {-18.0f, 0.0f, 0.6f, 0.0f, 4, true}, true},
        {"crawling on gravel", {10.0f, 0.0f, 0.2f, 0.0f, 4, true}, false},
        {"just at the loose-ground speed", {15.0f, 0.0f, 0.4f, 0.0f, 4, true}, false},
        {"airborne over gravel", {30.0f, 0.0f, 0.6f, 0.0f, 1, true}, false},
        {"hard braking on asphalt", {25.0f, -27.0f, 0.0f, 0.0f, 4, false}, true},
        {"wheelspin on gravel", {4.0f, 11.0f, 1.0f, 0.0f, 4, true}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(WheelDust::raisesDust(c.motion, WheelDust::Limits{}), c.dust) << c.what;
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

TEST_F(WheelDustOnTheRoad, DrivingAlongTheGravelYardThrowsDustAtSpeedOnly) {
    open(3);  // an industrial yard, its tracks of loose gravel
    drive({0.25f, 0.0f, 0.0f}, 2.0);
    EXPECT_FALSE(dusty()) << "rolling off gently, " << car->get<cs::CarController>()->speedKmh() << " km/h";
    drive({0.7f, 0.0f, 0.0f}, 2.0);
    const float kmh = car->get<cs::CarController>()->speedKmh();
    ASSERT_GT(kmh, WheelDust::Limits{}.looseKmh);
    EXPECT_TRUE(dusty()) << "driving on over the gravel at " << kmh << " km/h";
}

}  // namespace
}  // namespace levels::test
