// Walkers, the travelling platform, the spinners, the orbiter and the
// turning platform's trigger, as timelines.
#include <cmath>

#include "PropsFixture.h"
#include "game/props/PediMove.h"
#include "game/props/RotateAround.h"
#include "game/props/platformmove.h"
#include "game/props/platformscript.h"
#include "platform/Animation.h"
#include "platform/Log.h"
#include "platform/Physics.h"

namespace props::test {
namespace {

// Checks moving props against expected positions, angles and times in one small scene, which
// SetUp() opens and some tests reload to begin with fresh objects. Most walker tests call the
// trigger callback directly, often through cross(), so the waypoint index advances without the
// walker having to travel; the others let frames run and compare the outcome with speed and
// elapsed time. A walker may be removed at the end of its path, so exists() must be asked before
// walker(), which dereferences what it finds.
class Movers : public PropsFixture {
protected:
    void SetUp() override {
        PropsFixture::SetUp();
        open("Movers");
    }
    PediMove& walker(const std::string& name) { return component<PediMove>("Walkers/" + name); }
    // The walker crosses this many of its own waypoints, in order.
    void cross(const std::string& name, int count) {
        // A count of 4 sends W0 to W3 with no frame in between. The walker can still be looked up
        // during the loop because removal waits for the end of the frame.
        for (int k = 0; k < count; ++k) walker(name).onTriggerEnter(at("Ways/W" + std::to_string(k)));
        frames(1);  // a removal takes effect at the end of the frame
    }
    bool frozen(const std::string& name) { return component<cs::RigidBody>("Walkers/" + name).isKinematic(); }
};

// What a walker has done once it has crossed some of its waypoints.
enum class End { StillWalking, Removed, Frozen };

struct PathCase {
    // The name below "Walkers/"; one containing "Cart" also has its body checked.
    const char* walker;
    int crossed;      // waypoints crossed
    // Not compared when the end is Removed, as there is no walker left to ask.
    int expectIndex;  // the waypoint it then heads for
    End end;
};

TEST_F(Movers, AWalkerEndsItsPathAtTheLastOfItsWaypoints) {
    const PathCase cases[] = {
        {"People4", 3, 3, End::StillWalking}, {"People4", 4, 4, End::Removed}, {"Cart4", 4, 4, End::Frozen},
        // Five waypoints: it stops heading anywhere after the fourth, and the
        // end action, tied to the fifth, never comes.
        {"People5", 4, 4, End::StillWalking}, {"Cart5", 4, 4, End::StillWalking},
        {"People3", 3, 3, End::Removed}, {"Cart3", 3, 3, End::Frozen}, {"People1", 1, 1, End::Removed},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(std::string(c.walker) + " after " + std::to_string(c.crossed));
        // The reload puts the index back to the start. Without it the second People4 case would
        // carry on from the three waypoints of the first.
        open("Movers");
        logged("");  // what the load said
        cross(c.walker, c.crossed);
        const std::string path = std::string("Walkers/") + c.walker;
        EXPECT_EQ(!exists(path), c.end == End::Removed);
        // Checked for every case, so a walker that is removed or still walking must not log this
        // line.
        EXPECT_EQ(logged("last cube"), c.end == End::Frozen);
        // This must come before the lookups below, which would dereference a missing object.
        if (c.end == End::Removed) continue;
        EXPECT_EQ(walker(c.walker).i, c.expectIndex);
        // The carts have bodies under physics; only the end of their path freezes them.
        if (path.find("Cart") != std::string::npos) EXPECT_EQ(frozen(c.walker), c.end == End::Frozen);
    }
}

TEST_F(Movers, AWalkerPastItsWaypointsStandsStill) {
    for (const char* name : {"Cart5", "Cart3"}) {
        SCOPED_TRACE(name);
        // Both have nowhere left to go, but differently: Cart5 stops after four waypoints with its
        // body still under physics, Cart3 is frozen at its third.
        cross(name, std::string(name) == "Cart5" ? 4 : 3);
        // The speed is set after the crossings, so any movement in the next second would come from
        // a walker that has no waypoint.
        walker(name).movementSpeed = 5;
        const cs::Vec3 before = at(std::string("Walkers/") + name).position();
        runFor(1.0);
        EXPECT_LT(glm::distance(at(std::string("Walkers/") + name).position(), before), 1e-4f);
    }
}

TEST_F(Movers, AnyWayTriggerCountsAsTheNextWaypointAndNothingElseDoes) {
    // The index starts at 0, so this one crossing makes it 1, and the two untagged objects below
    // must leave it there.
    walker("People4").onTriggerEnter(at("Ways/Foreign"));
    EXPECT_EQ(walker("People4").i, 1) << "a waypoint of another path";
    walker("People4").onTriggerEnter(at("Car"));
    walker("People4").onTriggerEnter(at("PlatformTrigger"));
    EXPECT_EQ(walker("People4").i, 1) << "not tagged \"way\"";
}

TEST_F(Movers, AWalkerWithoutSpeedTurnsOnTheSpotTowardsItsWaypoint) {
    cs::SceneObject& rooted = at("Walkers/Rooted");
    const cs::Vec3 start = rooted.position();
    runFor(1.0);
    // The arc cosine of the dot product is the angle between the walker's facing and +X, the
    // direction it ends up in. Between 20 and 50 degrees means the turn is under way but not
    // finished.
    const float turnedAfterASecond = glm::degrees(std::acos(glm::dot(rooted.forward(), cs::Vec3(1, 0, 0))));
    EXPECT_GT(turnedAfterASecond, 20.0f) << "the turn closes a share of what is left each frame, not all of it";
    EXPECT_LT(turnedAfterASecond, 50.0f);
    runFor(9.0);
    // 0.999 is the cosine of about 2.6 degrees.
    EXPECT_GT(glm::dot(rooted.forward(), cs::Vec3(1, 0, 0)), 0.999f);
    EXPECT_LT(glm::distance(rooted.position(), start), 1e-4f);
}

TEST_F(Movers, APedestrianWalksItsPathThroughThePhysicsAndLeaves) {
    runFor(1.5);
    // An assertion, because the next line would dereference a walker that is gone.
    ASSERT_TRUE(exists("Walkers/Stroller"));
    EXPECT_EQ(walker("Stroller").i, 1) << "through the first waypoint, 4 m ahead";
    // This makes five seconds in all for the 16 m, so the walk has to average about 3.2 m a
    // second.
    runFor(3.5);
    EXPECT_FALSE(exists("Walkers/Stroller")) << "removed at the fourth, 16 m ahead";
}

TEST_F(Movers, TheTravellingPlatformJumpsBackOncePastItsLine) {
    cs::SceneObject& travel = at("Travel");
    const cs::Vec3 begin = travel.position();
    frames(1);
    EXPECT_NEAR(travel.position().z, begin.z - 0.5f, 1e-3f) << "its own x axis points down the world's z";
    while (travel.position().z > platformmove::kResetZ) frames(1);
    // The loop stops on the frame that brings z to the line or past it, and the jump shows one
    // frame later. That frame lands on kStart itself, without a half-unit step added.
    frames(1);
    EXPECT_LT(glm::distance(travel.position(), platformmove::kStart), 1e-3f);
    frames(1);
    EXPECT_NEAR(travel.position().z, platformmove::kStart.z - 0.5f, 1e-3f) << "and travels on from there";

    cs::SceneObject& drift = at("Drift");
    const float x = drift.position().x;
    frames(600);
    // 600 frames of half a unit make 300; the tolerance leaves room for rounding that builds up
    // over the additions.
    EXPECT_NEAR(drift.position().x, x + 300.0f, 0.05f) << "an axis that never lowers z never resets";
}

struct SpinCase {
    const char* object;
    // In the object's own frame, since the expected turn is multiplied on the right of its
    // rotation.
    cs::Vec3 axis;
    float degreesPerSecond;
};

TEST_F(Movers, SpinnersKeepTheirSpeedAtAnyDisplayRateAndWhileTheGameIsFrozen) {
    const SpinCase spinners[] = {{"Turntable", {0, 1, 0}, 6.0f}, {"Wheel", {1, 0, 0}, 3000.0f},
                                 {"Loader", {0, 0, 1}, -240.0f}};
    for (const double hz : {60.0, 120.0, 144.0}) {
        for (const float scale : {1.0f, 0.0f}) {
            SCOPED_TRACE(std::to_string(hz) + " Hz at time scale " + std::to_string(scale));
            open("Movers");
            engine->setTimeScale(scale);
            cs::Quat before[3];
            for (int k = 0; k < 3; ++k) before[k] = at(spinners[k].object).rotation();
            // A twelfth of a second: a whole number of frames at each rate.
            const int n = static_cast<int>(hz / 12.0 + 0.5);
            // Five frames at 60 Hz, ten at 120 and twelve at 144 all last a twelfth of a second,
            // so the three rates must give the same turn.
            for (int f = 0; f < n; ++f) engine->runFrame(1.0 / hz);
            for (int k = 0; k < 3; ++k) {
                const SpinCase& s = spinners[k];
                // The turntable should turn 0.5 degrees, the wheel 250 and the loader -20. All
                // stay under a full turn, so a missed revolution cannot hide. The time scale is
                // left out because the spinners ignore it.
                const float want = s.degreesPerSecond * static_cast<float>(n / hz);
                const cs::Quat expected = before[k] * glm::angleAxis(glm::radians(want), s.axis);
                EXPECT_LT(degreesBetween(at(s.object).rotation(), expected), 0.05f) << s.object;
            }
            // Back to normal before the next round loads the scene and runs its first frame.
            engine->setTimeScale(1.0f);
        }
    }
}

TEST_F(Movers, TheOrbiterCirclesItsPivotFacingItAndStopsWhenTheGameDoes) {
    cs::SceneObject& moon = at("Moon");
    const cs::Vec3 pivot = at("Pivot").position();
    // The frame run by open() comes on top of this second. At 1.5 degrees a frame and a radius of
    // 5 that is about 0.13 units, which the 0.2 below allows.
    runFor(1.0);
    // 90 degrees a second about the vertical takes (+5, 0, 0) to (0, 0, -5).
    EXPECT_LT(glm::distance(moon.position(), pivot + cs::Vec3(0, 0, -5)), 0.2f);
    EXPECT_NEAR(glm::distance(moon.position(), pivot), 5.0f, 1e-3f);
    EXPECT_NEAR(moon.position().y, pivot.y, 1e-4f);
    EXPECT_GT(glm::dot(moon.forward(), glm::normalize(pivot - moon.position())), 0.9999f);
    // Here the offset to the pivot is zero and gives no direction to face; a position spoilt by
    // normalising it would fail this comparison.
    EXPECT_LT(glm::distance(at("OnPivot").position(), pivot), 1e-5f) << "an orbiter on its pivot stays there";

    // Unlike the spinners, the orbiter follows scaled time: frames still run, but it must not
    // move.
    engine->setTimeScale(0.0f);
    const cs::Vec3 frozenAt = moon.position();
    frames(30);
    EXPECT_LT(glm::distance(moon.position(), frozenAt), 1e-5f);
}

TEST_F(Movers, RotatePointAroundPivotTurnsTheOffset) {
    const RotateAround& orbit = component<RotateAround>("Moon");
    const cs::Quat half = glm::angleAxis(glm::radians(180.0f), cs::kWorldUp);
    // The offset (2, 0, 0) turns to (-2, 0, 0), and adding the pivot (1, 1, 0) gives (-1, 1, 0).
    EXPECT_LT(glm::distance(orbit.RotatePointAroundPivot({3, 1, 0}, {1, 1, 0}, half), cs::Vec3(-1, 1, 0)), 1e-5f);
    EXPECT_LT(glm::distance(orbit.RotatePointAroundPivot({1, 1, 0}, {1, 1, 0}, half), cs::Vec3(1, 1, 0)), 1e-6f);
}

TEST_F(Movers, OnlyThePlayersCarStartsTheTurningPlatform) {
    auto& trigger = component<platformscript>("PlatformTrigger");
    const cs::Animator& animator = component<cs::Animator>("Platform");
    trigger.onTriggerEnter(at("Traffic"));
    EXPECT_EQ(animator.currentState(), "");
    trigger.onTriggerEnter(at("Car"));
    EXPECT_EQ(animator.currentState(), "platformrotateanim");
    runFor(1.0);
    trigger.onTriggerEnter(at("Car"));
    // A restart would have put the time back to 0.
    EXPECT_NEAR(animator.stateTime(), 1.0f, 0.02f) << "a platform already turning turns on";
    // With the second before it this makes 2.5 seconds, enough for the turn to have ended.
    runFor(1.5);
    trigger.onTriggerEnter(at("Car"));
    EXPECT_NEAR(animator.stateTime(), 0.0f, 1e-6f) << "a finished turn starts again from its beginning";
}

}  // namespace
}  // namespace props::test
