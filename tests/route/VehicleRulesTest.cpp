// The route car's rules: zones and sub-levels, coins, the finish, stop
// points, the slow-down marker and hazard hits, as timelines.
#include "RouteFixture.h"

namespace route::test {
namespace {

using Zones = RouteFixture;
using Pickups = RouteFixture;
using Markers = RouteFixture;
using Hazards = RouteFixture;

TEST_F(Zones, EnteringAndLeavingAZoneShowsAndHidesTheStartPanel) {
    openLevel(3);
    enter("Zone3");
    EXPECT_TRUE(shown("UI/StartPanel"));
    EXPECT_EQ(PlayerScript1::lvlindex, 3);
    leave("Zone3");
    EXPECT_FALSE(shown("UI/StartPanel"));
    EXPECT_EQ(PlayerScript1::lvlindex, 0);
    leave("Coin");  // not a zone: nothing changes
    // In a zone the index is 1, so this time leaving the coin would show if it cleared the index;
    // before, it was already 0.
    enter("Zone1");
    leave("Coin");
    EXPECT_EQ(PlayerScript1::lvlindex, 1);
}

TEST_F(Zones, StartButtonInZoneTwoShowsOnlyItsSubLevelAndFreesTheCar) {
    openLevel(3);
    at(item("Sub4")).setActive(true);  // left over from an earlier start
    enter("Zone2");
    // Held by hand first, so that a free car at the end proves that StartLevel released it.
    car().get<cs::RigidBody>()->setKinematic(true);
    gm().StartLevel();
    // All five zones are checked, as the start hides every marker and also closes the sub-level
    // left open by hand.
    for (int n = 1; n <= 5; ++n) {
        const std::string sub = "Sub" + std::to_string(n);
        EXPECT_EQ(shown(item(sub)), n == 2) << sub;
        EXPECT_FALSE(shown(item("Zone" + std::to_string(n) + "/Marker"))) << "zone marker " << n;
    }
    EXPECT_FALSE(shown("UI/StartPanel"));
    EXPECT_FALSE(frozen());
    EXPECT_EQ(PlayerScript1::lvlindex, 2) << "until the car leaves the zone";
}

TEST_F(Zones, TheZoneHandlerIsTheLiveCarsOne) {
    openLevel(3, 1);
    EXPECT_EQ(PlayerScript1::Instance, &zones(1));
    EXPECT_EQ(zones(1).Car, &car(1));
    EXPECT_EQ(zones(1).chance, 3);
}

TEST_F(Pickups, ACoinPaysFiftyOnceAndGoes) {
    // Starting from 75 shows that the coin adds to the cash: 75 + 50 = 125, while a second payment
    // would give 175.
    engine->prefs().setInt("Total_Cash", 75);
    openLevel(3);
    enter("Coin");
    enter("Coin");  // the same frame: the coin is already on its way out
    EXPECT_EQ(pref("Total_Cash"), 125);
    EXPECT_EQ(playCount("Car0"), 1u);
    frames(1);
    EXPECT_EQ(engine->find(item("Coin")), nullptr);
    EXPECT_EQ(pref("Total_Cash"), 125);
}

TEST_F(Pickups, TheFinishOnLevelTwelveRecordsItFreezesTheCarAndPaysNothing) {
    openLevel(12);
    engine->prefs().setInt("Total_Cash", 300);
    // The volume is level 3's, as item() builds no other path; the level recorded is the one that
    // was opened.
    enter("End");
    // The key is "Lv01" followed by the whole level number; "Lv012" belongs to level 2 and must
    // stay untouched.
    EXPECT_EQ(pref("Lv0112"), 1);
    EXPECT_EQ(pref("Lv012"), 0);
    EXPECT_TRUE(shown("UI/RouteDone"));
    EXPECT_FALSE(shown("UI/Hud"));
    EXPECT_TRUE(frozen());
    EXPECT_EQ(pref("Total_Cash"), 300);
    EXPECT_FLOAT_EQ(engine->timeScale(), 1.0f);
}

// Level 3's finish has confetti over it; level 12 has none.
TEST_F(Pickups, OnlyAFinishedLevelBurstsItsConfetti) {
    const struct { const char* ending; int level; bool finished; bool burst; } endings[] = {
        {"finish on level 3", 3, true, true},
        {"third Fail hit on level 3", 3, false, false},
        {"finish on level 12, which has no confetti", 12, true, false},
    };
    for (const auto& e : endings) {
        openLevel(e.level);
        // Cleared after the scene has opened, so that neither its opening nor the row before adds
        // to the count.
        audio->plays.clear();
        if (e.finished) {
            enter("End");
        } else {
            // Three Fail hits take the chance from 3 to 0; the same barrier counts twice, since
            // hit() calls the handlers directly and needs no real contact.
            for (const char* hazard : {"Barrier", "Barrier2", "Barrier"}) hit(hazard);
        }
        EXPECT_TRUE(shown(e.finished ? "UI/RouteDone" : "UI/RouteFailed")) << e.ending;
        EXPECT_EQ(shown(item("Confetti")), e.burst) << e.ending;
        EXPECT_EQ(playCount("Confetti"), e.burst ? 1u : 0u) << e.ending;
    }
}

TEST_F(Markers, AStopPointHoldsTheCarWhileTheMessageBlinksThreeTimes) {
    openLevel(3);
    const double entered = engine->time();
    enter("Stop1");
    EXPECT_FALSE(shown(item("Stop1"))) << "each stop point works once";
    // Scaled time after the entry, and what the car and the message show then.
    const struct { double t; bool held; bool message; } timeline[] = {
        {0.15, false, false}, {0.25, true, true},  {0.65, true, true},  {0.75, true, false},
        {1.15, true, false},  {1.25, true, true},  {1.75, true, false}, {2.25, true, true},
        {2.65, true, true},   {2.75, false, false}, {4.0, false, false},
    };
    // The message changes at 0.2, 0.7, 1.2, 1.7, 2.2 and 2.7 s, and the car is let go with the
    // last change. The samples lie 0.05 s before or after these times, so a frame more or less
    // does not flip a result.
    for (const auto& step : timeline) {
        runUntil(entered + step.t);
        SCOPED_TRACE("at " + std::to_string(step.t) + " s");
        EXPECT_EQ(frozen(), step.held);
        EXPECT_EQ(message(), step.message ? "Go To Next Point Now" : "");
    }
}

TEST_F(Markers, ASecondStopPointWithinTheHoldEndsWithTheFirst) {
    openLevel(3);
    const double entered = engine->time();
    enter("Stop1");
    runUntil(entered + 1.0);
    enter("Stop2");
    // Alone, the second stop would hold the car until 1.0 + 2.7 = 3.7 s. The first one's end at
    // 2.7 s stops both, and the look at 4.0 s shows that nothing starts again.
    runUntil(entered + 2.65);
    EXPECT_TRUE(frozen());
    runUntil(entered + 2.75);
    EXPECT_FALSE(frozen()) << "the first hold to end releases the car";
    EXPECT_EQ(message(), "");
    runUntil(entered + 4.0);
    EXPECT_FALSE(frozen()) << "the second stop ended with it";
    EXPECT_EQ(message(), "");
}

TEST_F(Markers, TheSlowDownMarkerStepsTheTimeScaleDownThenHoldsTheCarAtFullSpeed) {
    openLevel(3);
    const double entered = engine->time();
    enter("Slow");
    EXPECT_FLOAT_EQ(engine->timeScale(), 0.5f);
    const struct { double t; float scale; bool held; } timeline[] = {
        {0.18, 0.5f, false}, {0.22, 0.4f, false}, {0.38, 0.4f, false},
        {0.42, 0.3f, false}, {0.58, 0.3f, false}, {0.62, 1.0f, true}, {3.0, 1.0f, true},
    };
    // The samples lie 0.02 s either side of the steps at 0.2, 0.4 and 0.6 s; the first step, to
    // 0.5, comes at once on entry.
    for (const auto& step : timeline) {
        runUntil(entered + step.t);
        SCOPED_TRACE("at " + std::to_string(step.t) + " s");
        EXPECT_FLOAT_EQ(engine->timeScale(), step.scale);
        EXPECT_EQ(frozen(), step.held);
    }
}

TEST_F(Hazards, AFailHitCountsFlashesAndLetsTheCarThrough) {
    openLevel(3);
    // The length of one flash step, set before the hit so that the times below follow from it.
    rules().duration = 0.1f;
    const double hitAt = engine->time();
    hit("Barrier");
    EXPECT_EQ(chanceText(), "2 / 3");
    EXPECT_EQ(rules().chances, 2);
    EXPECT_EQ(zones().chance, 2);
    EXPECT_TRUE(passable("Barrier"));
    EXPECT_FALSE(shown("UI/RouteFailed"));
    // The sound comes with the first red flash, one step after the hit.
    EXPECT_EQ(playCount("Hit"), 0u);
    const cs::Vec4 red{1, 0, 0, 1}, white{1, 1, 1, 1};
    // Seven steps of 0.1 s: red and white three times.
    const struct { double t; cs::Vec4 colour; std::size_t sounds; } timeline[] = {
        {0.05, white, 0}, {0.15, red, 1}, {0.25, white, 1}, {0.35, red, 1},
        {0.45, white, 1}, {0.55, red, 1}, {0.65, white, 1}, {1.0, white, 1},
    };
    for (const auto& step : timeline) {
        runUntil(hitAt + step.t);
        SCOPED_TRACE("at " + std::to_string(step.t) + " s");
        EXPECT_EQ(colour("Barrier"), step.colour);
        EXPECT_EQ(playCount("Hit"), step.sounds);
    }
    leave("Barrier");
    EXPECT_FALSE(passable("Barrier")) << "solid again once the car is out";
    // The cone was not hit, so leaving it must not change its collider.
    leave("Cone");
    EXPECT_FALSE(passable("Cone"));
}

TEST_F(Hazards, TheThirdFailHitFailsTheLevel) {
    openLevel(3);
    hit("Barrier");
    hit("Barrier2");
    EXPECT_FALSE(shown("UI/RouteFailed"));
    EXPECT_FALSE(frozen());
    hit("Barrier");
    EXPECT_EQ(zones().chance, 0);
    EXPECT_TRUE(shown("UI/RouteFailed"));
    EXPECT_FALSE(shown("UI/Hud"));
    EXPECT_TRUE(frozen());
    EXPECT_EQ(pref("Lv013"), 0);
}

// Two counts are kept. A cone lowers chances in GamePlayNewP, which runs on to -1 while the text
// stops at "0 / 3"; chance in PlayerScript1 stays at 3, and that is the count whose end fails the
// level.
TEST_F(Hazards, ObstacleHitsCostOnlyTheCountOnScreenAndItStopsAtZero) {
    openLevel(3);
    const struct { const char* hazard; int chances; const char* shown; } hits[] = {
        {"Cone", 2, "2 / 3"}, {"Cone2", 1, "1 / 3"}, {"Cone", 0, "0 / 3"}, {"Cone2", -1, "0 / 3"},
    };
    for (const auto& h : hits) {
        hit(h.hazard);
        EXPECT_EQ(rules().chances, h.chances);
        EXPECT_EQ(chanceText(), h.shown);
    }
    EXPECT_FALSE(passable("Cone"));
    EXPECT_EQ(zones().chance, 3);
    runFor(2.0);
    EXPECT_FALSE(shown("UI/RouteFailed"));
    EXPECT_FALSE(frozen());
}

TEST_F(Hazards, HittingAnUntaggedWallChangesNothing) {
    openLevel(3);
    hit("Wall");
    // A flash would start only after a delay, so the colour is checked once a second has passed.
    runFor(1.0);
    EXPECT_EQ(rules().chances, 3);
    EXPECT_EQ(chanceText(), "3 / 3");
    EXPECT_EQ(colour("Wall"), cs::Vec4(1, 1, 1, 1));
    EXPECT_EQ(playCount("Hit"), 0u);
}

// A step of zero length still waits for the next frame, so the first red and the sound come one
// frame after the hit and the colours then change frame by frame.
TEST_F(Hazards, WithNoDurationTheFlashesRunOneStepPerFrame) {
    openLevel(3);
    rules().duration = 0.0f;
    hit("Cone");
    EXPECT_EQ(colour("Cone"), cs::Vec4(1, 1, 1, 1));
    frames(1);
    EXPECT_EQ(playCount("Hit"), 1u);
    EXPECT_EQ(colour("Cone"), cs::Vec4(1, 0, 0, 1));
    frames(1);
    EXPECT_EQ(colour("Cone"), cs::Vec4(1, 1, 1, 1));
    frames(1);
    EXPECT_EQ(colour("Cone"), cs::Vec4(1, 0, 0, 1));
}

}  // namespace
}  // namespace route::test
