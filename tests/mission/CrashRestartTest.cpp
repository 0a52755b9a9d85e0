// Crashes, chances and checkpoint restarts.
#include "MissionFixture.h"

#include "game/modes/mission/Checkpoint3.h"
#include "game/modes/mission/checkpoint1.h"
#include "game/modes/mission/checkpoint2.h"

namespace mission::test {
namespace {

using Crashes = MissionFixture;

// A fixed place to crash at, so that a car frozen where it stood can be told from one already put
// back at a restart point.
const cs::Vec3 kOnTheRoad{2.0f, 0.0f, 70.0f};

// Passing the second checkpoint is what clears the first. With the second skipped, the first still
// counts, so the last case restarts at R1 although the third was passed later.
TEST_F(Crashes, RestartGoesToTheLatestCheckpointPassed) {
    const struct { const char* name; std::vector<int> passed; const char* restartAt; } cases[] = {
        {"no checkpoint", {}, "Starts/S1"},
        {"first", {1}, "Levels/L1/R1"},
        {"first then second", {1, 2}, "Levels/L1/R2"},
        {"all three", {1, 2, 3}, "Levels/L1/R3"},
        {"first and third, second skipped", {1, 3}, "Levels/L1/R1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        openAndDrive();
        for (int n : c.passed) {
            if (n == 1) pass<checkpoint1>("Levels/L1/CP1");
            if (n == 2) pass<checkpoint2>("Levels/L1/CP2");
            if (n == 3) pass<Checkpoint3>("Levels/L1/CP3");
        }
        car().setPosition(kOnTheRoad);
        // Read beforehand, because the count may already hold beeps from earlier countdowns.
        const std::size_t beeps = playCount("Count");
        enter("Levels/L1/Cone");
        // The crash only raises a flag; it is the controller's next frame that takes it, spends a
        // chance (2 to 1) and changes the label from X3 to X2.
        frames(1);
        EXPECT_FALSE(GameManager::failflag);
        EXPECT_EQ(text("UI/Accident"), "X2");
        EXPECT_EQ(gm().totalchances, 1);
        EXPECT_TRUE(frozen());
        EXPECT_NEAR(glm::distance(car().position(), kOnTheRoad), 0.0f, 1e-4f) << "frozen where it crashed";
        EXPECT_TRUE(shown("UI/Chance"));
        EXPECT_FALSE(shown("UI/Hud"));
        EXPECT_EQ(playCount("Count"), beeps + 1) << "the restart beeps at once";

        // Looks at 3.9 s and 4.1 s, on either side of the four-second restart countdown.
        runFor(3.9);
        EXPECT_TRUE(frozen());
        runFor(0.2);
        EXPECT_FALSE(frozen());
        EXPECT_TRUE(shown("UI/Hud"));
        EXPECT_FALSE(shown("UI/Chance"));
        expectOn(car(), c.restartAt);
    }
}

// Each checkpoint hands over to the next by clearing the flag of the one before, so passing all in
// order leaves a single flag set for the restart to find.
TEST_F(Crashes, PassingTheSecondCheckpointClearsTheFirst) {
    openAndDrive();
    pass<checkpoint1>("Levels/L1/CP1");
    pass<checkpoint2>("Levels/L1/CP2");
    EXPECT_FALSE(checkpoint1::checkpointinstance->checkpointbool);
    EXPECT_TRUE(checkpoint2::checkpoint2instance->checkpoint2bool);
    pass<Checkpoint3>("Levels/L1/CP3");
    EXPECT_FALSE(checkpoint2::checkpoint2instance->checkpoint2bool);
    EXPECT_TRUE(Checkpoint3::checkpoint3instance->checkpoint3bool);
}

TEST_F(Crashes, ACheckpointReactsToItsFirstPassageOnly) {
    openAndDrive();
    pass<checkpoint1>("Levels/L1/CP1");
    EXPECT_FALSE(shown("Levels/L1/CP1/Marker"));
    EXPECT_FALSE(shown("Levels/L1/CP1/Arrow"));
    EXPECT_TRUE(shown("UI/CheckText"));
    EXPECT_EQ(playCount("Checkpoint"), 1u);
    runFor(1.05);
    EXPECT_FALSE(shown("UI/CheckText"));

    pass<checkpoint2>("Levels/L1/CP2");
    // Waits until the second checkpoint's own text has gone, or the check below could not tell it
    // from a text shown by the first.
    runFor(1.05);
    pass<checkpoint1>("Levels/L1/CP1");
    EXPECT_FALSE(checkpoint1::checkpointinstance->checkpointbool) << "passing again changes nothing";
    EXPECT_FALSE(shown("UI/CheckText"));
    // One sound for each of the two checkpoints and none for the repeated passage.
    EXPECT_EQ(playCount("Checkpoint"), 2u);
}

TEST_F(Crashes, OnlyThePlayerPassesACheckpoint) {
    openAndDrive();
    pass<checkpoint1>("Levels/L1/CP1", 0);
    // Calls the trigger with a cone instead of the car; the flag must stay clear, or any loose
    // object could move the restart point.
    at("Levels/L1/CP2").get<checkpoint2>()->onTriggerEnter(at("Levels/L1/Cone"));
    EXPECT_TRUE(checkpoint1::checkpointinstance->checkpointbool);
    EXPECT_FALSE(checkpoint2::checkpoint2instance->checkpoint2bool);
}

// The signal is a flag, not a counter, so two crashes before the controller looks merge into one.
// The second frame shows that nothing is left over to cost another chance.
TEST_F(Crashes, SeveralCrashSignalsBeforeOneFrameCostOneChance) {
    openAndDrive();
    enter("Levels/L1/Cone");
    enter("Levels/L1/Cone");
    frames(2);
    EXPECT_EQ(gm().totalchances, 1);
    EXPECT_EQ(text("UI/Accident"), "X2");
}

// The label runs one ahead of the chances: X3 with 2 left, X2 with 1, X1 with 0. The crash that
// finds 0 left fails the level, and neither number goes any lower.
TEST_F(Crashes, TheThirdCrashFailsTheLevelShowingX1) {
    openAndDrive();
    enter("Levels/L1/Cone");
    // Waits out the restart countdown, so that the next crash happens in normal driving.
    runFor(4.1);
    enter("Levels/L1/Cone");
    frames(1);
    EXPECT_EQ(text("UI/Accident"), "X1");
    EXPECT_EQ(gm().totalchances, 0);
    frames(1);
    EXPECT_FALSE(shown("UI/ReplayInLevel")) << "the restart button goes in the next frame";
    EXPECT_TRUE(shown("UI/Replay"));
    runFor(4.1);

    const std::size_t beeps = playCount("Count");
    enter("Levels/L1/Cone");
    frames(1);
    // The signal is taken on failure too, so it cannot fire again in a later frame.
    EXPECT_FALSE(GameManager::failflag);
    EXPECT_TRUE(gm().flagcheckonce);
    EXPECT_EQ(text("UI/Accident"), "X1");
    EXPECT_EQ(gm().totalchances, 0);
    EXPECT_EQ(playCount("Count"), beeps) << "no restart";
    EXPECT_FALSE(frozen()) << "a failed level leaves the vehicle alone";
    EXPECT_TRUE(shown("UI/AdLoading"));
    EXPECT_TRUE(shown("Cutscene"));
    EXPECT_FALSE(shown("DriveCamera"));
    EXPECT_EQ(skyName(), "SkyPanel");

    // The failure panel is due 1.5 s after the crash, so it is checked at 1.4 s and 1.55 s.
    runFor(1.4);
    EXPECT_FALSE(shown("UI/Fail"));
    runFor(0.15);
    EXPECT_TRUE(shown("UI/Fail"));
    EXPECT_FALSE(shown("UI/AdLoading"));
    EXPECT_FALSE(shown("UI/Controls"));
    EXPECT_TRUE(engine->ads().bannerVisible(cs::BannerCorner::BottomLeft));
    // A failure shows one interstitial, where a completion shows two.
    EXPECT_EQ(adCalls("show interstitial"), 1);
}

TEST_F(Crashes, FailureSetsTheMusicAfterOneSecond) {
    const struct { float music, volume; } cases[] = {{0, 1.0f}, {1, 0.0f}};
    for (const auto& c : cases) {
        engine->prefs().setFloat("music", c.music);
        openAndDrive();
        // Setting the chances to 0 turns a single signal into a failure. The volumes after one
        // second are the same as for a completion.
        gm().totalchances = 0;
        GameManager::failflag = true;
        frames(1);
        runFor(1.05);
        EXPECT_FLOAT_EQ(volume("Music"), c.volume) << "music " << c.music;
    }
}

TEST_F(Crashes, RestartButtonCountsDownWithoutTheImmediateBeep) {
    openAndDrive();
    car().setPosition(kOnTheRoad);
    const std::size_t beeps = playCount("Count");
    gm().replayinlevel();
    EXPECT_EQ(playCount("Count"), beeps);
    // The button spends the chance within the call itself, with no frame in between, while a crash
    // waits for the controller's next frame.
    EXPECT_EQ(text("UI/Accident"), "X2");
    EXPECT_TRUE(shown("UI/Chance"));
    EXPECT_TRUE(frozen());
    runFor(4.05);
    EXPECT_EQ(playCount("Count"), beeps + 2) << "beeps at 1 s and 2 s only";
    EXPECT_FALSE(frozen());
    expectOn(car(), "Starts/S1");
}

TEST_F(Crashes, RestartButtonAtACheckpoint) {
    openAndDrive();
    pass<checkpoint1>("Levels/L1/CP1");
    pass<checkpoint2>("Levels/L1/CP2");
    gm().replayinlevel();
    runFor(4.05);
    expectOn(car(), "Levels/L1/R2");
    // The button costs a chance just like a crash, and it looks up the restart point in the same
    // way.
    EXPECT_EQ(gm().totalchances, 1);
}

TEST_F(Crashes, GiveUpShowsTheFailurePanelWithoutSpendingAChance) {
    openAndDrive();
    gm().replayonce();
    EXPECT_TRUE(shown("UI/AdLoading"));
    EXPECT_TRUE(shown("Cutscene"));
    EXPECT_FALSE(shown("DriveCamera"));
    EXPECT_EQ(skyName(), "SkyPanel");
    // The panel keeps the same 1.5 s delay as after a failing crash.
    runFor(1.45);
    EXPECT_FALSE(shown("UI/Fail"));
    runFor(0.1);
    EXPECT_TRUE(shown("UI/Fail"));
    EXPECT_EQ(gm().totalchances, 2);
    EXPECT_EQ(text("UI/Accident"), "X3");
    // No result is recorded for the level, which sets giving up apart from a real failure,
    // although both end at the same panel.
    EXPECT_FALSE(gm().flagcheckonce);
}

TEST_F(Crashes, ANewLoadStartsWithNoCheckpointAndFullChances) {
    openAndDrive();
    pass<checkpoint1>("Levels/L1/CP1");
    // The crash and the checkpoint above move both values away from their starting state, so the
    // checks below can only pass if the new load has reset them.
    enter("Levels/L1/Cone");
    frames(1);
    gm().replay();
    frames(2);
    EXPECT_EQ(gm().totalchances, 2);
    EXPECT_EQ(text("UI/Accident"), "X3");
    // Stops the test here if the new scene has no checkpoint, since the lines below follow the
    // pointer.
    ASSERT_NE(checkpoint1::checkpointinstance, nullptr);
    EXPECT_FALSE(checkpoint1::checkpointinstance->checkpointbool);
    EXPECT_TRUE(checkpoint1::checkpointinstance->checkpoint1checkonce);
}

}  // namespace
}  // namespace mission::test
