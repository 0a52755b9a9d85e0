// Every parking level, driven headless along its reference route with the
// real vehicle physics: it parks and completes without a crash. And a drive
// into an obstacle: a restart at the last checkpoint, and the third crash
// fails the level.
#include <cstdio>
#include <string>
#include <vector>

#include "MissionLevels.h"
#include "RouteDriver.h"
#include "engine/RegisterEngine.h"
#include "engine/vehicle/DrivingAccess.h"
#include "platform/Log.h"

namespace levels::test {
namespace {

// One level and vehicle per run so a failing case names itself.
struct Drive {
    int level = 1;
    int vehicle = 0;
};

class EveryLevel : public MissionLevels, public ::testing::WithParamInterface<Drive> {};

TEST_P(EveryLevel, ParksAlongItsReferenceRouteWithoutACrash) {
    const auto [level, vehicle] = GetParam();
    const Route route = loadRoute(level);
    ASSERT_FALSE(route.points.empty()) << "no reference route for level " << level;
    open(level, vehicle);
    RouteDriver driver(*engine, *car, route);
    const int limit = 120 * 60;
    int frame = 0;
    for (; frame < limit && engine->prefs().getInt(key(level)) != 1; ++frame) {
        driver.step();
        engine->runFrame();
        ASSERT_EQ(gm().totalchances, 2) << "level " << level << ", vehicle " << vehicle << ": crashed (\""
                                        << crashReason() << "\") near (" << car->position().x << ", "
                                        << car->position().z << "), waypoint " << driver.index();
    }
    const cs::Vec3 p = car->position();
    ASSERT_EQ(engine->prefs().getInt(key(level)), 1)
        << "level " << level << ", vehicle " << vehicle << " not completed; car at (" << p.x << ", " << p.y << ", "
        << p.z << "), waypoint " << driver.index() << " of " << route.points.size();
    EXPECT_TRUE(shown("Panels/CompletePanel"));
    EXPECT_EQ(tries(), "X3");
}

std::string caseName(const ::testing::TestParamInfo<Drive>& info) {
    return "Level" + std::to_string(info.param.level) + "Vehicle" + std::to_string(info.param.vehicle);
}

// Every car of the list, from the small hatchback to the white van (4), in
// every level: a level that one of them cannot finish is a bug.
std::vector<Drive> everyLevelAndVehicle() {
    std::vector<Drive> out;
    for (int level = 1; level <= 20; ++level)
        for (int vehicle = 0; vehicle < 6; ++vehicle) out.push_back({level, vehicle});
    return out;
}

INSTANTIATE_TEST_SUITE_P(EveryVehicle, EveryLevel, ::testing::ValuesIn(everyLevelAndVehicle()), caseName);

// A drive leaves nothing behind for the next one: the same level driven
// again after another one ends in the same place.
TEST_F(MissionLevels, TheSameDriveEndsInTheSamePlaceEveryTime) {
    auto driveTo = [&](int level, int frames) {
        open(level);
        RouteDriver driver(*engine, *car, loadRoute(level));
        for (int i = 0; i < frames; ++i) {
            driver.step();
            engine->runFrame();
        }
        return car->position();
    };
    const cs::Vec3 first = driveTo(19, 40 * 60);
    driveTo(7, 20 * 60);
    const cs::Vec3 again = driveTo(19, 40 * 60);
    EXPECT_EQ(first.x, again.x);
    EXPECT_EQ(first.z, again.z);
}

// Drives level 2 past its first checkpoint and straight into the first cone
// line, three times.
TEST_F(MissionLevels, CrashesRestartAtTheLastCheckpointAndTheThirdFails) {
    open(2);
    auto& controls = engine->drivingControls();
    cs::DrivingAccess::setScripted(controls, true);
    const cs::SceneObject* restart = engine->find("GameData/Levels/Level02/RestartPoints/Restart1");
    ASSERT_NE(restart, nullptr);
    const char* reasons[] = {"Hit a cone \u2014 2 tries left", "Hit a cone \u2014 1 try left", "Hit a cone \u2014 no tries left"};
    for (int crash = 1; crash <= 3; ++crash) {
        cs::DrivingAccess::setScriptedInput(controls, cs::DriveInput{0.5f, 0.0f, -0.05f});  // straight ahead, drifting left into the cones
        int frame = 0;
        while (gm().totalchances == 3 - crash && !gm().flagcheckonce && frame++ < 30 * 60) engine->runFrame();
        ASSERT_LT(frame, 30 * 60) << "crash " << crash << " never happened";
        cs::DrivingAccess::setScriptedInput(controls, cs::DriveInput{});
        EXPECT_TRUE(shown("Panels/CrashReason")) << "crash " << crash;
        EXPECT_EQ(engine->find("Panels/CrashReason/Text")->get<cs::Label>()->text(), reasons[crash - 1]);
        if (crash < 3) {
            EXPECT_EQ(tries(), std::string("X").append(std::to_string(3 - crash)));
            seconds(4.1);
            EXPECT_EQ(gm().totalchances, 2 - crash) << "one crash costs one try, however long the car stands in the volume";
            const cs::Vec3 p = car->position(), r = restart->position();
            EXPECT_NEAR(p.x, r.x, 0.3) << "restart " << crash << " at the first checkpoint";
            EXPECT_NEAR(p.z, r.z, 0.3) << "restart " << crash;
            EXPECT_FALSE(car->get<cs::RigidBody>()->isKinematic());
            EXPECT_FALSE(shown("Panels/CrashReason")) << "the line goes once the car is back";
            EXPECT_TRUE(shown("DriveCamera"));
        }
    }
    EXPECT_TRUE(gm().flagcheckonce);
    EXPECT_EQ(tries(), "X1");
    seconds(1.6);
    EXPECT_TRUE(shown("Panels/FailPanel"));
    EXPECT_EQ(engine->prefs().getInt(key(2)), 0);
}

}  // namespace
}  // namespace levels::test

namespace levels::test {
namespace {

// A promotion button opens the store and freezes the game; coming back to
// the app lets the level run on.
TEST_F(MissionLevels, ComingBackFromAPromotedGameUnfreezesTheLevel) {
    open(1);
    gm().promoSlotA();
    ASSERT_EQ(engine->app().openedLinks().size(), 1u);
    EXPECT_FLOAT_EQ(engine->timeScale(), 0.0f);
    engine->notifyApplicationPause(true);
    frames(1);
    engine->notifyApplicationPause(false);
    EXPECT_FLOAT_EQ(engine->timeScale(), 1.0f);
}

}  // namespace
}  // namespace levels::test
