// Parking: the vehicle's triggers, the completion timeline, pay and unlock.
#include "MissionFixture.h"

#include "game/modes/mission/comopleteeffectscript.h"

namespace mission::test {
namespace {

using Completion = MissionFixture;

// Opens a level, parks right after the countdown and runs up to the frame in
// which the controller sees the completion.
class Parked : public MissionFixture {
protected:
    // Raises the completion signal directly, which saves the four-second wait after a real entry
    // into the spot. The level must be opened first, since its start clears both signals, and 4.1
    // s lets the countdown run out. The single frame is the one in which the controller takes the
    // signal and pays.
    void parkAt(int level) {
        openLevel(level);
        runFor(4.1);
        GameManager::compflag = true;
        frames(1);
    }
};

TEST_F(Completion, EnteringTheSpotFreezesTheVehicleAndSignalsFourSecondsLater) {
    openAndDrive();
    // Switched on beforehand, so that finding it off below proves that the entry cleared it.
    nitroscript::nitroispredded = true;
    enter("Levels/L1/Spot");
    EXPECT_TRUE(frozen());
    EXPECT_FALSE(shown("UI/Controls"));
    EXPECT_FALSE(shown("Vehicles/Car0/Smoke"));
    EXPECT_TRUE(shown("Levels/L1/Finish/RotCam"));
    EXPECT_FALSE(shown("Levels/L1/Finish/StaticCam"));
    EXPECT_TRUE(shown("DriveCamera")) << "no approach volume crossed";
    EXPECT_FALSE(nitroscript::nitroispredded);
    const double entered = engine->time();

    // Just short of the four seconds: neither signal nor money may be there yet.
    runFor(3.95);
    EXPECT_FALSE(GameManager::compflag);
    EXPECT_EQ(pref("Total_Cash"), 0);
    while (pref("Total_Cash") == 0 && engine->time() < entered + 5.0) frames(1);
    // The loop waits for the money because the signal is cleared in the frame that sees it and
    // might never read true from here. If nothing is paid, the loop gives up after 5 s and this
    // check fails instead of hanging. The tolerance leaves room for the length of a frame.
    EXPECT_NEAR(engine->time() - entered, 4.0, 0.03) << "paid in the frame the completion is seen";
    EXPECT_EQ(pref("Total_Cash"), 2000);
    EXPECT_FALSE(shown("Levels/L1/Finish/RotCam"));
    EXPECT_FALSE(shown("UI/Complete"));
    EXPECT_EQ(playCount("Complete"), 1u);

    runFor(0.95);
    EXPECT_FALSE(shown("UI/Complete"));
    runFor(0.1);
    EXPECT_TRUE(shown("UI/Complete")) << "5 s after the entry";
}

// The order of the two volumes matters: the approach swaps the driving camera for the fixed one,
// and the spot then turns the fixed one off. Without the approach the driving camera stays on, as
// the test above shows.
TEST_F(Completion, ApproachVolumeSwitchesToTheFixedCamera) {
    openAndDrive();
    enter("Levels/L1/Approach");
    EXPECT_FALSE(shown("DriveCamera"));
    EXPECT_TRUE(shown("Levels/L1/Finish/StaticCam"));
    enter("Levels/L1/Spot");
    EXPECT_FALSE(shown("Levels/L1/Finish/StaticCam"));
}

TEST_F(Completion, ConfettiPlaysOnEveryEntryOfThePlayer) {
    openAndDrive();
    auto* confetti = at("Levels/L1/Spot").get<comopleteeffectscript>();
    // The script is called directly, first with a cone, which must set off nothing. The two
    // entries by the car then give two sounds, as there is no once-only guard.
    confetti->onTriggerEnter(at("Levels/L1/Cone"));
    EXPECT_FALSE(shown("Levels/L1/Spot/P1"));
    confetti->onTriggerEnter(car());
    confetti->onTriggerEnter(car());
    for (const char* p : {"P1", "P2", "P3", "P4"}) EXPECT_TRUE(shown(std::string("Levels/L1/Spot/") + p)) << p;
    EXPECT_EQ(playCount("Confetti"), 2u);
}

TEST_F(Completion, ALeavingSceneDropsTheParkingSignal) {
    openAndDrive();
    enter("Levels/L1/Spot");
    runFor(2.0);
    gm().levels();
    frames(1);
    // Five seconds after the entry, so the signal would have come due by now. The flag is static
    // and outlives the scene, so a late signal would otherwise be waiting for whichever level
    // opens next.
    runFor(3.0);
    EXPECT_FALSE(GameManager::compflag);
}

TEST_F(Parked, PaysUnlocksAndStoresTheLevelKey) {
    // The next level opens only when the highest open one is completed: level 5 with 5 open gives
    // 6, level 3 with 5 open leaves 5, and level 20 has nothing above it.
    const struct { int level, openBefore, openAfter; bool nextShown; } cases[] = {
        {5, 5, 6, true},    // the highest open level: the next one opens
        {3, 5, 5, true},    // an earlier level: paid again, nothing opens
        {19, 19, 20, true},
        {20, 20, 20, false},  // the last level: nothing above it, no next button
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        // Every case sets its own starting values, as money and unlocks from the case before would
        // otherwise carry over: 100 plus the 2000 paid makes 2100.
        engine->prefs().setInt("Total_Cash", 100);
        engine->prefs().setInt("ModeOneLevelOpen", c.openBefore);
        const std::string key = "Lv" + std::to_string(c.level);
        engine->prefs().setInt(key, 0);
        // Taken before parking, so the difference below leaves out the adverts of earlier cases.
        const long interstitials = adCalls("show interstitial");
        parkAt(c.level);
        EXPECT_FALSE(GameManager::compflag);
        EXPECT_TRUE(gm().flagcheckonce);
        EXPECT_EQ(pref("Total_Cash"), 2100);
        EXPECT_EQ(pref(key), 0) << "stored a second later";
        EXPECT_TRUE(shown("UI/AdLoading"));
        EXPECT_TRUE(shown("Cutscene"));
        EXPECT_FALSE(shown("DriveCamera"));
        EXPECT_EQ(skyName(), "SkyPanel");

        runFor(1.05);
        EXPECT_EQ(pref(key), 1);
        EXPECT_EQ(pref("ModeOneLevelOpen"), c.openAfter);
        // Read a second time to show that the later step, which stores the key and opens the
        // level, does not pay again.
        EXPECT_EQ(pref("Total_Cash"), 2100);
        EXPECT_TRUE(shown("UI/Complete"));
        EXPECT_FALSE(shown("UI/AdLoading"));
        EXPECT_FALSE(shown("UI/Controls"));
        EXPECT_EQ(shown("UI/Complete/Next"), c.nextShown);
        EXPECT_EQ(adCalls("show interstitial") - interstitials, 2);
    }
}

TEST_F(Parked, CompletionSetsTheMusicAfterOneSecond) {
    const struct { float music, volume; } cases[] = {{0, 1.0f}, {1, 0.0f}};
    for (const auto& c : cases) {
        engine->prefs().setFloat("music", c.music);
        parkAt(1);
        // Right after the signal the driving volume still holds; only the step one second later
        // raises it from 0.2 to full, or leaves it silent if music is off.
        EXPECT_FLOAT_EQ(volume("Music"), c.music == 0 ? 0.2f : 0.0f);
        runFor(1.05);
        EXPECT_FLOAT_EQ(volume("Music"), c.volume);
    }
}

TEST_F(Parked, ASecondCompletionSignalIsDropped) {
    parkAt(1);
    GameManager::compflag = true;
    frames(1);
    EXPECT_EQ(pref("Total_Cash"), 2000);
    // Dropping the signal matters as much as not paying twice: left raised, it would still be
    // there for the next level.
    EXPECT_FALSE(GameManager::compflag) << "taken and dropped once the level has its result";
}

// Park, pause and resume within the four seconds (resume releases the car),
// back out and park again: the second signal must not finish the next level
// during its countdown.
TEST_F(Completion, ASecondParkingIsNotCarriedIntoTheNextLevel) {
    openAndDrive();
    enter("Levels/L1/Spot");
    // Counted from the first entry: pause at 1.0 s, resume at 1.5 s, second entry at 2.5 s. The
    // signals are therefore due at 4.0 s and 6.5 s, and the checks fall at 4.1 s and 6.6 s.
    runFor(1.0);
    gm().puasebtn();
    runFor(0.5);
    gm().resumebtn();
    EXPECT_FALSE(frozen());
    runFor(1.0);
    enter("Levels/L1/Spot");
    runFor(1.6);
    EXPECT_EQ(pref("Total_Cash"), 2000) << "the first parking completes the level";
    runFor(2.5);  // the second parking's signal has come and gone
    EXPECT_FALSE(GameManager::compflag);
    gm().next();
    // The next level loads four seconds after the press, so it is about 0.1 s old here and about
    // 1.1 s old at the checks below.
    runFor(4.1);
    ASSERT_TRUE(shown("Levels/L2"));
    runFor(1.0);  // still in the countdown
    EXPECT_EQ(pref("Total_Cash"), 2000);
    EXPECT_EQ(pref("Lv2"), 0);
    EXPECT_FALSE(gm().flagcheckonce);
    EXPECT_FALSE(shown("UI/Complete"));
}

TEST_F(Completion, SignalsLeftOverFromBeforeTheLevelAreCleared) {
    // Both signals are static and survive from one scene to the next, so the start of a level has
    // to clear them. The second of running afterwards shows that neither was acted on first.
    GameManager::compflag = true;
    GameManager::failflag = true;
    openLevel(3);
    EXPECT_FALSE(GameManager::compflag);
    EXPECT_FALSE(GameManager::failflag);
    runFor(1.0);
    EXPECT_EQ(pref("Total_Cash"), 0);
    EXPECT_FALSE(gm().flagcheckonce);
}

TEST_F(Completion, CompletionIsIgnoredAfterFailure) {
    openAndDrive();
    // With no chances left, the crash signal below fails the level at once, without two crashes
    // and restarts before it.
    gm().totalchances = 0;
    GameManager::failflag = true;
    frames(1);
    ASSERT_TRUE(gm().flagcheckonce);
    GameManager::compflag = true;
    // Outlasts both sequences, as the completion panel would come after 1 s and the failure panel
    // comes after 1.5 s.
    runFor(2.0);
    EXPECT_EQ(pref("Total_Cash"), 0);
    EXPECT_FALSE(shown("UI/Complete"));
    EXPECT_TRUE(shown("UI/Fail"));
    EXPECT_EQ(playCount("Complete"), 0u);
}

// The mirror of the test above: flagcheckonce marks that the level has a result, whichever came
// first, and the later signal must change nothing.
TEST_F(Parked, FailureIsIgnoredAfterCompletion) {
    parkAt(1);
    gm().totalchances = 0;
    GameManager::failflag = true;
    runFor(2.0);
    EXPECT_FALSE(shown("UI/Fail"));
    EXPECT_TRUE(shown("UI/Complete"));
}

TEST_F(Parked, NextFromLevelSevenReachesLevelEightAfterFourSeconds) {
    parkAt(7);
    runFor(1.05);
    gm().next();
    EXPECT_TRUE(shown("UI/Loading"));
    EXPECT_EQ(skyName(), "SkyDrive");
    // The steps after the press are checked at about 1 s for the level number, 2 s for the
    // banners, 3.92 s for the old scene and 4.07 s for the new one.
    runFor(1.02);
    EXPECT_EQ(pref("CurrentLevel"), 8);
    runFor(1.0);
    EXPECT_TRUE(engine->ads().bannerVisible(cs::BannerCorner::TopLeft));
    EXPECT_TRUE(engine->ads().bannerVisible(cs::BannerCorner::TopRight));
    runFor(1.9);
    EXPECT_TRUE(shown("UI/Loading")) << "still the old scene before 4 s";
    runFor(0.15);
    EXPECT_FALSE(shown("UI/Loading")) << "a fresh scene";
    EXPECT_EQ(engine->sceneName(), "GamePlay");
    EXPECT_EQ(text("UI/LevelNo"), "8");
    EXPECT_TRUE(shown("Levels/L8"));
}

}  // namespace
}  // namespace mission::test
