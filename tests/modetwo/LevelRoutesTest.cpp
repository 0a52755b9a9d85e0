// Every mode-two level, driven headless along its reference route with the
// real vehicle physics and the player's inputs: all four cubes touched, the
// level completed, no hurdle or obstacle touched on the way.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/modes/modetwo/ModeTwoController.h"
#include "game/modes/modetwo/playermodetwoscript.h"
#include "levels/RouteDriver.h"
#include "platform/Preferences.h"
#include "support/EngineFixture.h"

namespace modetwo::test {
namespace {

using levels::test::Route;
using levels::test::RouteDriver;

// A level's reference route and the pose of its bay (level metres, yaw in
// degrees: the way the parked car's nose points).
struct Drive {
    Route route;
    float bayX = 0, bayZ = 0, bayYaw = 0;
};

// A file that cannot be opened gives a Drive with an empty route, which the test reports as a
// missing reference route. A file that opens but lacks a key, or holds a wrong type, throws from
// the json library instead.
Drive loadDrive(int level) {
    char name[64];
    std::snprintf(name, sizeof name, "/levels/modetwo/routes/level%02d.json", level);
    std::ifstream in(std::string(CURBSIDE_ASSET_DIR) + name);
    Drive d;
    d.route.level = level;
    if (!in) return d;
    const auto j = nlohmann::json::parse(in);
    // The gear text is reduced to a flag that is true only for exactly "R"; any other text counts
    // as not reversing.
    for (const auto& w : j.at("waypoints"))
        d.route.points.push_back({w.at("x").get<float>(), w.at("z").get<float>(), w.at("speed").get<float>(),
                                  w.at("gear").get<std::string>() == "R"});
    const auto& bay = j.at("bay");
    d.bayX = bay.at("x").get<float>();
    d.bayZ = bay.at("z").get<float>();
    d.bayYaw = bay.at("yaw").get<float>();
    return d;
}

// Opens the settings file directly, because the list of levels is needed before any fixture has an
// engine. A missing file makes the parse throw.
int levelCount() {
    std::ifstream in(std::string(CURBSIDE_ASSET_DIR) + "/settings/levels.json");
    return nlohmann::json::parse(in).at("ModeTwo").get<int>();
}

// The parameter is the level number itself, not an index. open() has to run before the helpers
// below, since they search the loaded scene.
class ModeTwoLevels : public cs::test::EngineFixture, public ::testing::WithParamInterface<int> {
protected:
    // The level preference is set before the scene is loaded. The highest open level is set to the
    // same number, so that completing the level has something to raise in the test's last check.
    void open(int level) {
        startEngine(cs::EngineOptions{});
        engine->prefs().setInt("ModeTwoLevel", level);
        engine->prefs().setInt("ModetwoLevelOpen", level);
        load("ModeTwo");
        frames(1);
        auto* controller = static_cast<ModeTwoController*>(engine->findComponent("ModeTwoController"));
        ASSERT_NE(controller, nullptr);
        car = controller->playerobject;
        ASSERT_NE(car, nullptr);
        ASSERT_TRUE(car->activeInHierarchy());
    }
    // A path that is not found counts as not shown, just like an object that is inactive or sits
    // under an inactive parent.
    bool shown(const std::string& path) const {
        const cs::SceneObject* o = engine->find(path);
        return o && o->activeInHierarchy();
    }
    // Hurdles are re-tagged once hit.
    int hurdlesHit(int level) const {
        int hit = 0;
        char path[64];
        std::snprintf(path, sizeof path, "GameData/Levels/Level%02d", level);
        const cs::SceneObject* root = engine->find(path);
        // Looks at direct children only; rfind with position 0 is a prefix test. With Hurdle1
        // still tagged "hurdle" and Hurdle2 re-tagged, the result is 1.
        for (const auto& child : root->children())
            if (child->name().rfind("Hurdle", 0) == 0 && !child->hasTag("hurdle")) ++hit;
        return hit;
    }

    // Belongs to the scene, not to the fixture; null until open() has found it.
    cs::SceneObject* car = nullptr;
};

TEST_P(ModeTwoLevels, ParksAlongItsReferenceRouteTouchingAllFourCubes) {
    const int level = GetParam();
    const Drive drive = loadDrive(level);
    const Route& route = drive.route;
    ASSERT_FALSE(route.points.empty()) << "no reference route for level " << level;
    open(level);
    RouteDriver driver(*engine, *car, route);
    const auto completed = [&] { return shown("Panels/CompletePanel"); };
    // At most 7200 frames, two minutes at 60 a second. The loop ends early once the complete panel
    // shows, so the checks below see the car where it finished.
    for (int frame = 0; frame < 120 * 60 && !completed(); ++frame) {
        driver.step();
        engine->runFrame();
        // Checked after every frame, so a hit stops the test in the frame it happens and the
        // message gives the place and the waypoint.
        ASSERT_EQ(playermodetwoscript::countercollision, 3)
            << "level " << level << ": hit something near (" << car->position().x << ", " << car->position().z
            << "), waypoint " << driver.index() << "; hurdles hit: " << hurdlesHit(level);
        ASSERT_FALSE(shown("Panels/FailPanel")) << "level " << level;
    }
    const cs::Vec3 p = car->position();
    // These do not stop the test, so one run names every cube that was missed before the
    // completion check ends it.
    for (const char* cube : {"Up", "Down", "Left", "Right"})
        EXPECT_TRUE(shown(std::string("HUD/CubeGuide/") + cube + "/Touched"))
            << "level " << level << ": cube " << cube << " not touched; car at (" << p.x << ", " << p.z << ")";
    ASSERT_TRUE(completed()) << "level " << level << " not completed; car at (" << p.x << ", " << p.z
                             << "), waypoint " << driver.index() << " of " << route.points.size();
    // Judges by the hurdles' tags, independently of the chance counter watched in the loop.
    EXPECT_EQ(hurdlesHit(level), 0);
    char confetti[64];
    std::snprintf(confetti, sizeof confetti, "GameData/Levels/Level%02d/Bay/Confetti", level);
    EXPECT_TRUE(shown(confetti)) << "level " << level << ": no confetti over the bay";
    // Parked in the bay, not just brushing its cubes on the way past.
    EXPECT_NEAR(p.x, drive.bayX, 0.5) << "level " << level;
    EXPECT_NEAR(p.z, drive.bayZ, 0.5) << "level " << level;
    const cs::Vec3 nose = car->forward();
    // With x before z the angle is 0 for a nose along +Z and 90 for one along +X. The factor turns
    // radians into degrees.
    const float yaw = std::atan2(nose.x, nose.z) * 57.29578f;
    // The remainder brings the difference into -180 to 180, so headings either side of the wrap
    // compare as close: 179 against -179 differs by 358, which becomes -2 and passes.
    EXPECT_NEAR(std::remainder(yaw - drive.bayYaw, 360.0f), 0.0f, 8.0f) << "level " << level;
    // Completing level 7 opens 8; completing level 20 leaves the value at 20.
    EXPECT_EQ(engine->prefs().getInt("ModetwoLevelOpen"), level < 20 ? level + 1 : 20);
}

// A number whose level file cannot be opened is left out, so it gets no test rather than a failing
// one.
std::vector<int> levelsWithASource() {
    std::vector<int> out;
    for (int level = 1; level <= levelCount(); ++level) {
        char name[64];
        std::snprintf(name, sizeof name, "/levels/modetwo/level%02d.json", level);
        if (std::ifstream(std::string(CURBSIDE_ASSET_DIR) + name)) out.push_back(level);
    }
    return out;
}

// Tests are named after the level number, so a gap in the list does not shift the names: level 7
// is always Level7.
INSTANTIATE_TEST_SUITE_P(EveryLevel, ModeTwoLevels, ::testing::ValuesIn(levelsWithASource()),
                         [](const ::testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param); });

}  // namespace
}  // namespace modetwo::test
