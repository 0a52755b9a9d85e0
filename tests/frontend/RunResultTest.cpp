// The completion panels of precision parking and the route mode: stars for
// the chances a run used, the time spent driving, the coins' cash on routes
// (none in precision parking), each level's best kept under its own key and
// the level list showing it.
#include "FrontendFixture.h"
#include "game/core/SavedKeys.h"
#include "game/frontend/LevelController.h"
#include "game/modes/RunResult.h"
#include "game/modes/mission/MissionResult.h"
#include "game/modes/modetwo/ModeTwoController.h"
#include "game/modes/modetwo/playermodetwoscript.h"
#include "game/modes/route/GameManager1.h"
#include "game/modes/route/PlayerScript1.h"

namespace cs::test {
namespace {

// Finishes runs by shortcut instead of driving. The precision parking helpers set the static
// chance counter and completion flag, while the route helpers hand tagged scene objects straight
// to the car's collision and trigger handlers. The two star tests walk a case table: restart, seed
// the saved best, open a level, finish it, then compare the panel's stars and texts with the saved
// keys. The last test plays nothing and reads the level lists from seeded saves.
const std::string ModeTwoCard = "Panels/CompletePanel/Card/";
const std::string RouteCard = "Panels/LevelCompletePanel/Card/";

class RunResultTest : public FrontendFixture {
protected:
    void SetUp() override {
        FrontendFixture::SetUp();
        clearModeTwo();
    }
    // These are statics, so they belong to the process and not to one engine run. A completion
    // flag or spent chances left by one case could otherwise leak into the next level opened.
    static void clearModeTwo() {
        ModeTwoController::failflag = ModeTwoController::compflag = false;
        playermodetwoscript::countercollision = playermodetwoscript::kChances;
    }

    // ---- precision parking ----
    void openModeTwo(int level) {
        prefs().setInt("ModeTwoLevel", level);
        load("ModeTwo");
    }
    // The car spends `hits` chances on bollards, then parks.
    void parkModeTwo(int hits) {
        // The counter holds chances left, not hits taken, so 2 hits are written as kChances - 2.
        playermodetwoscript::countercollision = playermodetwoscript::kChances - hits;
        ModeTwoController::compflag = true;
        seconds(1.2);  // the panel opens a second after the completion
        ASSERT_TRUE(shown("Panels/CompletePanel"));
    }

    // ---- routes ----
    void openRoute(int level) {
        prefs().setInt("CurrentLevelP", level);
        load("GamePlayNewP");
        frames(1);
    }
    PlayerScript1& routeCar() {
        SceneObject* car = GameManager1::Instance ? GameManager1::Instance->currentVehicleObject() : nullptr;
        // A missing car or component ends in a throw with a message. ASSERT_* could not be used
        // here, because it returns without a value and this method must return a reference.
        if (!car || !car->get<PlayerScript1>()) throw std::runtime_error("no route car");
        return *car->get<PlayerScript1>();
    }
    SceneObject& tagged(const char* tag) {
        const auto all = engine->findAllWithTag(tag);
        // An object waiting to be destroyed can still be listed under its tag. Passing over it
        // keeps a coin that is already taken from being collected twice.
        for (SceneObject* o : all)
            if (!o->destroyPending()) return *o;
        throw std::runtime_error(std::string("nothing tagged ") + tag);
    }
    // Reaching the end takes two steps: the trigger brings up the route panel, and its Continue
    // button leads to the result panel, with a frame for each. A failed ASSERT leaves only this
    // helper, so the calling test carries on.
    void finishRoute() {
        routeCar().onTriggerEnter(tagged("complete"));
        frames(1);
        ASSERT_TRUE(press("Panels/RouteComplete/Continue"));
        frames(1);
        ASSERT_TRUE(shown("Panels/LevelCompletePanel"));
    }
};

TEST_F(RunResultTest, ModeTwoStarsFollowTheBollardHitsAndTheBestIsKept) {
    // In {2, 1, 3, 3} two hits earn 1 star, less than the saved 3, so 3 stays and the new-best
    // mark is hidden. In {1, 2, 2, 2} the result only equals the best, which is not a new best
    // either.
    const struct {
        int hits;
        int stars;
        int bestBefore;  // 0: none saved
        int bestAfter;
    } kCases[] = {{0, 3, 0, 3}, {1, 2, 0, 2}, {2, 1, 0, 1}, {2, 1, 3, 3}, {1, 2, 2, 2}, {0, 3, 1, 3}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::to_string(c.hits) + " hits, best " + std::to_string(c.bestBefore));
        restart();
        clearModeTwo();
        // With no earlier best the key is left unset, as on a first play, rather than saved as 0.
        if (c.bestBefore) prefs().setInt("StarsM2Lv4", c.bestBefore);
        openModeTwo(4);
        parkModeTwo(c.hits);
        EXPECT_EQ(litStars(ModeTwoCard), c.stars);
        EXPECT_EQ(prefs().getInt("StarsM2Lv4"), c.bestAfter);
        EXPECT_EQ(shown(ModeTwoCard + "NewBest"), c.stars > c.bestBefore);
        EXPECT_EQ(prefs().getInt("StarsLv4"), 0) << "the parking mode's best is its own";
        EXPECT_EQ(engine->find(ModeTwoCard + "Cash"), nullptr) << "this mode pays no cash";
    }
}

TEST_F(RunResultTest, ModeTwoTimeLeavesOutThePause) {
    openModeTwo(2);
    seconds(3.0);
    ASSERT_TRUE(press("DrivingUI/PauseButton"));
    seconds(4.0);  // a second of "please wait", then the pause panel
    ASSERT_TRUE(press("Panels/PausePanel/Card/Resume"));
    seconds(2.0);
    parkModeTwo(0);
    // 3 s before the pause and 2 s after it make 5. The clock is read after parkModeTwo has run
    // another 1.2 s, so 5.0 also shows that it stops at the completion.
    const double driven = object("ModeTwoController").get<RunResult>()->drivingSeconds();
    EXPECT_NEAR(driven, 5.0, 0.1);
    EXPECT_EQ(text(ModeTwoCard + "Time"), "TIME 0:05");
}

TEST_F(RunResultTest, RouteStarsFollowTheRoadworksHitsAndCashCountsThisRunsCoins) {
    // {2, 2, 1, 2, 2} takes two hits and two coins: 1 star, the saved 2 kept, and a cash text of
    // twice kCoinCash. The rows without coins still expect a line, "+0 CASH".
    const struct {
        int hits;
        int coins;
        int stars;
        int bestBefore;
        int bestAfter;
    } kCases[] = {{0, 3, 3, 0, 3}, {1, 0, 2, 0, 2}, {2, 1, 1, 0, 1}, {2, 2, 1, 2, 2}, {0, 0, 3, 2, 3}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::to_string(c.hits) + " hits, " + std::to_string(c.coins) + " coins, best " +
                     std::to_string(c.bestBefore));
        restart();
        prefs().setInt("Total_Cash", 1000);  // cash from before this run is not this run's
        if (c.bestBefore) prefs().setInt("StarsRtLv3", c.bestBefore);
        openRoute(3);  // a level with roadworks
        // These two seconds are the "TIME 0:02" read below. The single frames run for the coins,
        // three at most, add only a fraction of a second, which the clock text drops.
        seconds(2.0);
        for (int k = 0; k < c.hits; ++k) routeCar().onCollisionEnter(tagged("Fail"));
        for (int k = 0; k < c.coins; ++k) {
            // The frame lets the game deal with the pickup before the next coin is looked up.
            routeCar().onTriggerEnter(tagged("coin"));
            frames(1);
        }
        finishRoute();
        EXPECT_EQ(litStars(RouteCard), c.stars);
        EXPECT_EQ(text(RouteCard + "Cash"), "+" + std::to_string(c.coins * PlayerScript1::kCoinCash) + " CASH");
        EXPECT_EQ(prefs().getInt("StarsRtLv3"), c.bestAfter);
        EXPECT_EQ(shown(RouteCard + "NewBest"), c.stars > c.bestBefore);
        EXPECT_EQ(prefs().getInt("Lv013"), 1) << "the completion record keeps its meaning";
        EXPECT_EQ(prefs().getInt("StarsLv3"), 0);
        EXPECT_EQ(text(RouteCard + "Time"), "TIME 0:02");
    }
}

TEST_F(RunResultTest, EveryLevelListShowsItsOwnModesBestStars) {
    // Level 1 gets a different count in each mode, so a list that read another mode's key would
    // show the wrong stars.
    prefs().setInt("StarsLv1", 1);
    prefs().setInt("StarsM2Lv1", 2);
    prefs().setInt("StarsRtLv1", 3);
    prefs().setInt("StarsRtLv2", -5);  // a damaged save
    prefs().setInt("StarsM2Lv3", 4);
    load("LevelSelection");
    // The saved -5 and 4 lie outside the 0 to 3 range and are expected to look like 0 stars, the
    // same as ModeTwoList/Level2, which has no saved value.
    const struct {
        const char* button;
        int stars;
    } kCases[] = {{"Canvas/ParkingList/Level1", 1},  {"Canvas/ModeTwoList/Level1", 2}, {"Canvas/RouteList/Level1", 3},
                  {"Canvas/RouteList/Level2", 0},    {"Canvas/ModeTwoList/Level3", 0}, {"Canvas/ModeTwoList/Level2", 0}};
    for (const auto& c : kCases)
        EXPECT_EQ(text(std::string(c.button) + "/Stars"), LevelController::starsText(c.stars)) << c.button;
    EXPECT_EQ(prefs().getInt("StarsRtLv2"), -5) << "shown as none, but left in the store";
    EXPECT_EQ(prefs().getInt("StarsM2Lv3"), 4);
}

}  // namespace
}  // namespace cs::test
