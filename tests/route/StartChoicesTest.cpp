// Starting the game straight into a level writes the level under the key of
// that scene's mode, as the level list would: a route level goes to
// "CurrentLevelP" and leaves the parking level alone.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/ChildProcess.h"
#include "support/TempDir.h"

namespace route::test {
namespace {

TEST(StartChoices, EachDrivingSceneGetsItsOwnLevelKey) {
    const struct { const char* scene; const char* written; const char* untouched; } cases[] = {
        {"GamePlayNewP", "CurrentLevelP", "CurrentLevel"},
        {"GamePlay", "CurrentLevel", "CurrentLevelP"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        cs::test::TempDir dir;
        cs::test::ChildProcess game({CURBSIDE_BINARY, "--headless", "--automate", "--prefs",
                                     (dir.path() / "prefs.sqlite").string(), "--scene", c.scene, "--level", "7",
                                     "--vehicle", "3"});
        game.command({{"cmd", "frames"}, {"n", 1}});
        EXPECT_EQ(game.command({{"cmd", "pref"}, {"key", c.written}})["value"], 7);
        EXPECT_EQ(game.command({{"cmd", "pref"}, {"key", c.untouched}})["type"], "absent");
        EXPECT_EQ(game.command({{"cmd", "pref"}, {"key", "vehicle"}})["value"], 3);
        game.command({{"cmd", "quit"}});
        EXPECT_EQ(game.wait(), 0);
    }
}

TEST(StartChoices, ARouteLevelOpensWithTheChosenCar) {
    cs::test::TempDir dir;
    cs::test::ChildProcess game({CURBSIDE_BINARY, "--headless", "--automate", "--prefs",
                                 (dir.path() / "prefs.sqlite").string(), "--scene", "GamePlayNewP", "--level", "7",
                                 "--vehicle", "3"});
    game.command({{"cmd", "frames"}, {"n", 2}});
    EXPECT_EQ(game.command({{"cmd", "object"}, {"path", "GameData/Levels/Route07"}})["activeInHierarchy"], true);
    EXPECT_EQ(game.command({{"cmd", "vehicle"}})["path"], "GameData/Vehicles/Vehicle3");
    game.command({{"cmd", "quit"}});
    EXPECT_EQ(game.wait(), 0);
}

}  // namespace
}  // namespace route::test
