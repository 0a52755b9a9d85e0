// The mode-two vehicle: the bay's four cubes, hurdles and obstacles against
// three chances, and the guide checkpoints.
#include "ModeTwoFixture.h"
#include "game/modes/modetwo/checkpointMosde2.h"

namespace modetwo::test {
namespace {

using Cubes = ModeTwoFixture;
using Hits = ModeTwoFixture;
using Checkpoints = ModeTwoFixture;

// Each round checks the state before and after one touch, in a single level, so the indicators add
// up from cube to cube.
TEST_F(Cubes, EachCubeLightsItsIndicatorAndOnlyTheRearOneShowsTheBay) {
    openLevel(1);
    struct Case {
        const char* cube;
        const char* indicator;
        const char* tag;
    };
    // CubeDown comes last because the bay image it brings up must still be hidden when the other
    // three are checked.
    for (const Case c : {Case{"CubeUp", "Up", "cubeup"}, Case{"CubeRight", "Right", "cuberight"},
                         Case{"CubeLeft", "Left", "cubeleft"}, Case{"CubeDown", "Down", "cubedown"}}) {
        logged("");  // only this cube's lines count
        const bool rear = std::string(c.tag) == "cubedown";
        EXPECT_FALSE(shown("UI/BayImage")) << c.cube;
        touch(c.cube);
        EXPECT_TRUE(shown(std::string("UI/Cubes/") + c.indicator + "On")) << c.cube;
        EXPECT_FALSE(shown(std::string("UI/Cubes/") + c.indicator + "Red")) << c.cube;
        EXPECT_EQ(shown("UI/BayImage"), rear) << c.cube;
        EXPECT_TRUE(logged(c.tag)) << c.cube;
    }
}

// Touches call the vehicle's trigger handlers directly, so no driving is involved and the time of
// the fourth cube is known exactly.
TEST_F(Cubes, ThreeCubesDoNotCompleteTheFourthDoesFourSecondsLater) {
    openLevel(1);
    touch("CubeUp");
    touch("CubeDown");
    touch("CubeLeft");
    touch("CubeUp");  // again: changes nothing
    checks().onTriggerExit(levelObject("CubeUp"));  // leaving keeps it
    // Five seconds is longer than the four-second delay, so a completion wrongly started by three
    // cubes would have shown by now.
    runFor(5.0);
    EXPECT_FALSE(shown("UI/Parked"));
    EXPECT_FALSE(ModeTwoController::compflag);
    EXPECT_TRUE(checks().cubeupbool);

    touch("CubeRight");
    const double fourth = engine->time();
    EXPECT_TRUE(shown("UI/Parked"));
    EXPECT_FALSE(checks().cubeupbool || checks().cubedownbool || checks().cubeleftbool || checks().cuberightbool)
        << "cleared together at the fourth";
    logged("");
    // The two checks bracket the delay: not yet at 3.95 s, done at 4.05 s.
    runUntil(fourth + 3.95);
    EXPECT_FALSE(controller().flagcheckonce);
    runUntil(fourth + 4.05);
    EXPECT_TRUE(controller().flagcheckonce) << "completion taken 4 s after the fourth cube";
    EXPECT_TRUE(logged("completelevelpark"));
    // This reaches 5.15 s after the fourth cube, as the panel follows the completion with a delay
    // of its own.
    runFor(1.1);
    EXPECT_TRUE(shown("UI/Complete"));
}

TEST_F(Cubes, ObjectsWithOtherTagsAreNotCubes) {
    openLevel(1);
    for (const char* name : {"Wall", "Hurdle1", "Obstacle", "CP1"}) touch(name);
    EXPECT_FALSE(checks().cubeupbool || checks().cubedownbool || checks().cubeleftbool || checks().cuberightbool);
    // The red indicator still showing means the upper cube was not counted.
    EXPECT_TRUE(shown("UI/Cubes/UpRed"));
}

cs::Vec4 colourOf(const cs::SceneObject& o) { return o.get<cs::MeshRenderer>()->material().color; }

// Follows one hurdle through its whole reaction: the costs at the moment of the hit, then the
// colours over two seconds, then a second hit that must be free.
TEST_F(Hits, FirstHurdleCostsAChanceShowsItsMarkAndFlashesTwice) {
    openLevel(1);
    const cs::Vec4 red{1, 0, 0, 1}, white{1, 1, 1, 1};
    cs::SceneObject& hurdle = levelObject("Hurdle1");
    const cs::Vec4 before = colourOf(hurdle);
    bump("Hurdle1");
    const double hit = engine->time();
    EXPECT_EQ(playermodetwoscript::countercollision, 2);
    EXPECT_EQ(text("UI/Chances"), "2");
    EXPECT_EQ(playCount("Hit"), 1u);
    // The hurdle's mark is its first child, so the order of children in the scene matters.
    EXPECT_TRUE(hurdle.child(0)->activeSelf());
    // Losing the tag is what tells a spent hurdle from a fresh one; the second bump below relies
    // on it.
    EXPECT_TRUE(hurdle.hasTag("Untagged"));
    // Colour at each quarter of the two seconds: red, white, red, white.
    const struct {
        double at;
        cs::Vec4 colour;
    } flashes[] = {{0.45, before}, {0.55, red}, {1.05, white}, {1.55, red}, {2.05, white}};
    // Each sample lies 0.05 s from a change of colour: 0.45 is just before the first change, the
    // others just after theirs.
    for (const auto& f : flashes) {
        runUntil(hit + f.at);
        EXPECT_EQ(colourOf(hurdle), f.colour) << "at " << f.at << " s";
    }
    bump("Hurdle1");  // the same hurdle again
    frames(1);
    EXPECT_EQ(playermodetwoscript::countercollision, 2);
    EXPECT_EQ(playCount("Hit"), 1u);
    // Longer than the two-second wait before a failure, so one wrongly started by a single hit
    // would show.
    runFor(3.0);
    EXPECT_FALSE(ModeTwoController::failflag || controller().flagcheckonce);
}

TEST_F(Hits, TheThirdHurdleFreezesTheCarAndFailsTwoSecondsLater) {
    openLevel(1);
    bump("Hurdle1");
    bump("Hurdle2");  // two close together flash side by side
    EXPECT_EQ(text("UI/Chances"), "1");
    // Lets the two-second flashes of both earlier hurdles run out before the third hit.
    runFor(2.5);
    bump("Hurdle3");
    const double third = engine->time();
    EXPECT_EQ(text("UI/Chances"), "0");
    EXPECT_EQ(playCount("Hit"), 3u);
    // Brackets the two-second delay: the car is still free at 1.95 s, then frozen and the failure
    // taken at 2.05 s.
    runUntil(third + 1.95);
    EXPECT_FALSE(frozen());
    EXPECT_FALSE(controller().flagcheckonce);
    runUntil(third + 2.05);
    EXPECT_TRUE(frozen());
    EXPECT_TRUE(controller().flagcheckonce);
    // The panel comes about a second after the failure is taken, so it is absent at 2.95 s and
    // present at 3.1 s.
    runUntil(third + 2.95);
    EXPECT_FALSE(shown("UI/Fail"));
    runUntil(third + 3.1);
    EXPECT_TRUE(shown("UI/Fail"));
}

TEST_F(Hits, AnObstacleTakesEveryChanceLeftAndFailsAtOnceLeavingTheCarDrivable) {
    for (const int left : {3, 2, 1}) {
        openLevel(1);
        // Set after the level is opened, so that nothing done at start-up can replace it.
        playermodetwoscript::countercollision = left;
        bump("Obstacle");
        EXPECT_EQ(playermodetwoscript::countercollision, 0) << left;
        EXPECT_EQ(text("UI/Chances"), "0") << left;
        // The sound plays once for each chance taken: with 3 left there are three plays, with 1
        // left a single one.
        EXPECT_EQ(playCount("Hit"), static_cast<std::size_t>(left));
        EXPECT_TRUE(ModeTwoController::failflag) << "raised in the frame of the hit";
        // The vehicle raises the flag at once, but the controller acts on it only when a frame
        // runs.
        frames(1);
        EXPECT_TRUE(controller().flagcheckonce);
        runFor(1.1);
        EXPECT_TRUE(shown("UI/Fail"));
        EXPECT_FALSE(frozen());
        // The recorder outlives the reloaded level. Without this the second round would count 3 +
        // 2 = 5 plays instead of 2.
        audio->plays.clear();
    }
}

TEST_F(Hits, WithNoChanceLeftHitsDoNothing) {
    openLevel(1);
    // Writing the counter directly does not touch the label, which is why the label can still read
    // 3 below.
    playermodetwoscript::countercollision = 0;
    bump("Hurdle1");
    bump("Obstacle");
    runFor(3.0);
    EXPECT_EQ(playCount("Hit"), 0u);
    EXPECT_EQ(text("UI/Chances"), "3") << "the label keeps what it showed";
    EXPECT_FALSE(ModeTwoController::failflag || controller().flagcheckonce);
    EXPECT_FALSE(frozen());
}

// The wall has no tag, while CubeUp has one that costs nothing, so both ways of being harmless are
// covered.
TEST_F(Hits, UntaggedObjectsCostNothing) {
    openLevel(1);
    bump("Wall");
    bump("CubeUp");
    runFor(2.5);
    EXPECT_EQ(playermodetwoscript::countercollision, 3);
    EXPECT_EQ(playCount("Hit"), 0u);
}

// The handler is called on the checkpoint with each object as the visitor. A collider and renderer
// that are still enabled mean the checkpoint can still be passed.
TEST_F(Checkpoints, AnythingButThePlayerIsIgnored) {
    openLevel(1);
    cs::SceneObject& cp1 = levelObject("CP1");
    for (const char* name : {"Wall", "Obstacle", "Hurdle1", "CubeUp"})
        cp1.get<checkpointMosde2>()->onTriggerEnter(levelObject(name));
    EXPECT_TRUE(cp1.get<cs::BoxCollider>()->enabled());
    EXPECT_TRUE(cp1.get<cs::MeshRenderer>()->enabled());
    EXPECT_FALSE(levelObject("CP2").activeSelf());
    EXPECT_FALSE(shown("UI/Notice"));
}

TEST_F(Checkpoints, PassingHidesTheMarkerShowsTheNextAndTheNoticeForAShortMoment) {
    openLevel(1);
    cs::SceneObject& cp1 = levelObject("CP1");
    EXPECT_FALSE(levelObject("CP2").activeSelf());
    cp1.get<checkpointMosde2>()->onTriggerEnter(player());
    const double passed = engine->time();
    EXPECT_TRUE(cp1.activeSelf()) << "the object stays";
    EXPECT_FALSE(cp1.get<cs::BoxCollider>()->enabled()) << "no longer triggers";
    EXPECT_FALSE(cp1.get<cs::MeshRenderer>()->enabled()) << "no longer drawn";
    EXPECT_TRUE(levelObject("CP2").activeSelf());
    EXPECT_TRUE(shown("UI/Notice"));
    // Brackets the notice's time on screen, about 0.4 s: shown at 0.35 s, gone at 0.45 s.
    runUntil(passed + 0.35);
    EXPECT_TRUE(shown("UI/Notice"));
    runUntil(passed + 0.45);
    EXPECT_FALSE(shown("UI/Notice"));
    EXPECT_EQ(playermodetwoscript::countercollision, 3) << "checkpoints change no chance";
    EXPECT_FALSE(controller().flagcheckonce);
}

// All three are passed in the same frame, without waiting for each notice. CP3 must hide itself
// although there is nothing to show after it, and the overlapping notices must still end.
TEST_F(Checkpoints, TheLastOfTheChainHasNoNext) {
    openLevel(1);
    for (const char* name : {"CP1", "CP2", "CP3"}) levelObject(name).get<checkpointMosde2>()->onTriggerEnter(player());
    EXPECT_FALSE(levelObject("CP3").get<cs::MeshRenderer>()->enabled());
    runFor(0.5);
    EXPECT_FALSE(shown("UI/Notice"));
}

}  // namespace
}  // namespace modetwo::test
