// Every route level, driven headless along its reference drive with the real
// vehicle physics and every garage car: through its stop points, past its
// hazards, over its coins to the finish. The level is recorded as completed
// and every coin of the road is paid for.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/vehicle/DrivingAccess.h"
#include "game/core/LevelCounts.h"
#include "game/modes/route/GameManager1.h"
#include "game/modes/route/GamePlayNewP.h"
#include "game/modes/route/PlayerScript1.h"
#include "levels/RouteDriver.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Ui.h"
#include "support/EngineFixture.h"

namespace route::test {
namespace {

using levels::test::Route;
using levels::test::RouteDriver;

// The counts are compared with the opened scene before the drive starts, so a route file that no
// longer fits its level fails there.
struct Reference {
    Route route;
    int coins = 0;
    int stops = 0;
};

// The level number is padded to two digits, so level 3 reads level03.json. A file that cannot be
// opened gives a reference with no waypoints, which the test reports as a missing drive; invalid
// JSON or a missing field throws.
Reference loadReference(int level) {
    char name[64];
    std::snprintf(name, sizeof name, "/levels/route/routes/level%02d.json", level);
    std::ifstream in(std::string(CURBSIDE_ASSET_DIR) + name);
    Reference r;
    r.route.level = level;
    if (!in) return r;
    const auto j = nlohmann::json::parse(in);
    for (const auto& w : j.at("waypoints"))
        r.route.points.push_back({w.at("x").get<float>(), w.at("z").get<float>(), w.at("speed").get<float>(),
                                  w.at("gear").get<std::string>() == "R"});
    r.coins = j.at("coins").get<int>();
    r.stops = j.at("stops").get<int>();
    return r;
}

class RouteLevels : public cs::test::EngineFixture {
protected:
    // Returns void because the ASSERT macros leave a function with a plain return. The zone index
    // is static and would carry over from an earlier test, so it is cleared by hand. The level and
    // vehicle are stored before the scene loads, so its first frame finds them.
    void open(int level, int vehicle) {
        cs::setLogEcho(false);
        cs::takeLogLines();
        PlayerScript1::lvlindex = 0;
        engine = std::make_unique<cs::Engine>(cs::EngineOptions{});
        cs::installCoreSystems(*engine);
        engine->prefs().setInt("CurrentLevelP", level);
        engine->prefs().setInt("vehicle", vehicle);
        load("GamePlayNewP");
        frames(1);
        char path[64];
        std::snprintf(path, sizeof path, "GameData/Vehicles/Vehicle%d", vehicle);
        car = engine->find(path);
        ASSERT_NE(car, nullptr);
        ASSERT_TRUE(car->activeInHierarchy());
    }
    // The level is appended without padding, so level 3 is stored under "Lv013" and level 10 under
    // "Lv0110".
    std::string key(int level) const { return "Lv01" + std::to_string(level); }
    // The level's coins and stop points still out on the road.
    int left(const char* tag) const { return static_cast<int>(engine->findAllWithTag(tag).size()); }
    bool shown(const char* path) const {
        const auto* o = engine->find(path);
        return o && o->activeInHierarchy();
    }

    cs::SceneObject* car = nullptr;
};

struct Drive {
    int level = 1;
    int vehicle = 0;
};

// A class of its own, so that the tests on RouteLevels run once each and are not repeated for
// every level and vehicle.
class EveryRoute : public RouteLevels, public ::testing::WithParamInterface<Drive> {};

TEST_P(EveryRoute, DrivesToTheFinishThroughEveryStopWithoutAHit) {
    const auto [level, vehicle] = GetParam();
    const Reference ref = loadReference(level);
    ASSERT_FALSE(ref.route.points.empty()) << "no reference drive for route level " << level;
    open(level, vehicle);
    ASSERT_EQ(left("coin"), ref.coins) << "the reference drive's coin count is stale";
    ASSERT_EQ(left("Finish"), ref.stops);
    const auto* rules = car->get<GamePlayNewP>();
    RouteDriver driver(*engine, *car, ref.route);
    // 14400 frames, or 240 s at 60 frames a second; a car that gets stuck ends the loop here
    // instead of hanging the run.
    const int limit = 240 * 60;
    for (int frame = 0; frame < limit && engine->prefs().getInt(key(level)) != 1; ++frame) {
        driver.step();
        engine->runFrame();
        // Checked in each frame, so the message gives the place of the first hit; at the end of
        // the drive the position would tell nothing about it.
        ASSERT_EQ(rules->chances, 3) << "level " << level << ", vehicle " << vehicle << ": hit a hazard near ("
                                     << car->position().x << ", " << car->position().z << "), waypoint "
                                     << driver.index();
    }
    const cs::Vec3 p = car->position();
    ASSERT_EQ(engine->prefs().getInt(key(level)), 1)
        << "level " << level << ", vehicle " << vehicle << " not finished; car at (" << p.x << ", " << p.y << ", "
        << p.z << "), waypoint " << driver.index() << " of " << ref.route.points.size();
    EXPECT_EQ(left("Finish"), 0) << "a stop point was driven round";
    for (const cs::SceneObject* coin : engine->findAllWithTag("coin")) ADD_FAILURE() << "missed " << coin->path();
    // An exact sum: with 12 coins on the road it must be 600, so a coin paid twice or a bonus for
    // the finish fails as well.
    EXPECT_EQ(engine->prefs().getInt("Total_Cash"), 50 * ref.coins);
    EXPECT_TRUE(shown("Panels/RouteComplete"));
    EXPECT_FALSE(shown("DrivingUI"));
    char confetti[64];
    std::snprintf(confetti, sizeof confetti, "GameData/Levels/Route%02d/FinishLine/Confetti", level);
    EXPECT_TRUE(shown(confetti)) << "level " << level << ": no confetti over the finish";
    EXPECT_EQ(engine->find("RouteHUD/ChanceBox/Count")->get<cs::Label>()->text(), "3 / 3");
    // The slow-down marker on the finish line: back to full speed, the car held.
    seconds(2.0);
    EXPECT_FLOAT_EQ(engine->timeScale(), 1.0f);
    EXPECT_TRUE(car->get<cs::RigidBody>()->isKinematic());
}

// GoogleTest accepts only letters, digits and underscores in a case name and wants each one
// unique; level 3 with vehicle 1 becomes Level3Vehicle1.
std::string caseName(const ::testing::TestParamInfo<Drive>& info) {
    return "Level" + std::to_string(info.param.level) + "Vehicle" + std::to_string(info.param.vehicle);
}

// Called while GoogleTest registers the tests, before any of them runs. The number of levels comes
// from the settings file, so a level added there is driven too: 12 levels with vehicles 0 to 5
// give 72 cases.
std::vector<Drive> everyLevelAndVehicle() {
    std::vector<Drive> out;
    const int count = LevelCounts::loadFile(std::string(CURBSIDE_ASSET_DIR) + "/settings/levels.json").route;
    for (int level = 1; level <= count; ++level)
        for (int vehicle = 0; vehicle < 6; ++vehicle) out.push_back({level, vehicle});
    return out;
}

INSTANTIATE_TEST_SUITE_P(EveryVehicle, EveryRoute, ::testing::ValuesIn(everyLevelAndVehicle()), caseName);

// Straight at the first roadworks of level 10, three times: each hit costs a
// chance and lets the car through, the third fails the route.
TEST_F(RouteLevels, TheThirdRoadworksHitFailsTheRoute) {
    open(10, 4);
    auto& controls = engine->drivingControls();
    cs::DrivingAccess::setScripted(controls, true);
    const auto* zones = car->get<PlayerScript1>();
    cs::SceneObject* roadworks = engine->find("GameData/Levels/Route10/Roadworks01");
    ASSERT_NE(roadworks, nullptr);
    // Each pass puts the car back in front of the same roadworks and waits for the count to leave
    // its old value: the first hit waits while it is 3, the third while it is 1.
    for (int hit = 1; hit <= 3; ++hit) {
        car->setPosition({-1.5f, 0.05f, 38.0f});
        car->setRotation(cs::Quat(1, 0, 0, 0));
        cs::DrivingAccess::setScriptedInput(controls, cs::DriveInput{0.6f, 0.0f, 0.0f});
        // On a timeout the counter ends at 1201, past the 1200 frames allowed, so the ASSERT_LT
        // below also catches a loop that stopped without a hit.
        int frame = 0;
        while (zones->chance == 4 - hit && frame++ < 20 * 60) engine->runFrame();
        ASSERT_LT(frame, 20 * 60) << "hit " << hit << " never happened";
        EXPECT_EQ(engine->find("RouteHUD/ChanceBox/Count")->get<cs::Label>()->text(),
                  std::to_string(3 - hit) + " / 3");
        // The third hit holds the car, so driving on is checked after the first two alone. The
        // roadworks must be solid again, or the next pass would meet no collision.
        if (hit < 3) {
            seconds(3.0);
            EXPECT_GT(car->position().z, 56.0f) << "hit " << hit << ": the car drives on through the roadworks";
            EXPECT_FALSE(roadworks->get<cs::BoxCollider>()->isTrigger()) << "solid again behind the car";
            EXPECT_FALSE(shown("Panels/RouteFailed"));
        }
    }
    EXPECT_TRUE(shown("Panels/RouteFailed"));
    EXPECT_FALSE(shown("DrivingUI"));
    EXPECT_TRUE(car->get<cs::RigidBody>()->isKinematic());
    EXPECT_EQ(engine->prefs().getInt(key(10)), 0);
    // Its one way on: the controller's failure panel, the game frozen.
    ASSERT_TRUE(engine->find("Panels/RouteFailed/Continue")->get<cs::Button>()->tap());
    EXPECT_TRUE(shown("Panels/LevelFailPanel"));
    EXPECT_FLOAT_EQ(engine->timeScale(), 0.0f);
    ASSERT_TRUE(engine->find("Panels/LevelFailPanel/Card/Retry")->get<cs::Button>()->tap());
    seconds(1.6);
    frames(1);
    EXPECT_TRUE(shown("GameData/Levels/Route10")) << "the route again";
    EXPECT_EQ(GameManager1::Instance->currentLevel(), 10);
    EXPECT_FALSE(shown("Panels/LevelFailPanel"));
}

// Level 3's zone: the car stops on its pad, the start button opens the bonus
// run and its first coin lies straight ahead up the alley.
TEST_F(RouteLevels, TheBonusRunOpensFromItsZone) {
    open(3, 1);
    cs::SceneObject* zone = engine->find("GameData/Levels/Route03/Zone1");
    ASSERT_NE(zone, nullptr);
    const cs::Vec3 pad = zone->position();
    // The car is set down inside the zone, so the physics reports the entry itself; the frames
    // that follow give it time to do so.
    car->setPosition({pad.x, 0.05f, pad.z - 1.0f});
    car->setRotation(cs::Quat(1, 0, 0, 0));
    frames(5);
    EXPECT_EQ(PlayerScript1::lvlindex, 1);
    ASSERT_TRUE(shown("Panels/StartPanel"));
    // Counted before the start, since the tag search finds the sub-level's coins only once it is
    // active.
    const int coinsBefore = left("coin");
    ASSERT_TRUE(engine->find("Panels/StartPanel/Start")->get<cs::Button>()->tap());
    EXPECT_FALSE(shown("Panels/StartPanel"));
    EXPECT_TRUE(shown("GameData/Levels/Route03/SubLevel1"));
    EXPECT_FALSE(shown("GameData/Levels/Route03/Zone1/Marker"));
    EXPECT_EQ(left("coin"), coinsBefore + 9);
    auto& controls = engine->drivingControls();
    cs::DrivingAccess::setScripted(controls, true);
    cs::DrivingAccess::setScriptedInput(controls, cs::DriveInput{0.5f, 0.0f, 0.0f});
    seconds(5.0);
    // At least one coin: five seconds up the alley may take more than one, at 50 each.
    EXPECT_GE(engine->prefs().getInt("Total_Cash"), 50) << "the first bonus coin";
    EXPECT_EQ(PlayerScript1::lvlindex, 0) << "out of the zone";
}

}  // namespace
}  // namespace route::test
