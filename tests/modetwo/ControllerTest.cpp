// The mode-two controller: opening a level, taking the vehicle's signals,
// the unlock rule, the panels' timelines, music, the buttons and links.
#include <tuple>

#include "ModeTwoFixture.h"
#include "platform/Ads.h"
#include "platform/App.h"

namespace modetwo::test {
namespace {

using Opening = ModeTwoFixture;
using Results = ModeTwoFixture;
using Buttons = ModeTwoFixture;

// Level 1's confetti holder; the other levels of the compact scene have none.
const std::string kConfetti = "GameData/Levels/L1/Confetti";

TEST_F(Opening, PlacesTheLevelsOwnVehicleOnItsStartAndShowsItsLayout) {
    openLevel(6);
    const cs::SceneObject& vehicle = car(0);
    EXPECT_TRUE(vehicle.activeSelf());
    EXPECT_FALSE(car(1).activeSelf());
    // Compares addresses: the controller must point at this very object, not at a copy or the
    // other car.
    EXPECT_EQ(controller().playerobject, &vehicle);
    const cs::SceneObject& start = at("GameData/Starts/S6");
    EXPECT_NEAR(glm::distance(vehicle.position(), start.position()), 0.0f, 1e-3f);
    // A quaternion and its negative describe the same turn, so the dot product may be 1 or -1;
    // abs() accepts both.
    EXPECT_NEAR(std::abs(glm::dot(vehicle.rotation(), start.rotation())), 1.0f, 1e-4f);
    EXPECT_TRUE(shown("GameData"));
    EXPECT_TRUE(shown("GameData/Levels/L6"));
    EXPECT_FALSE(shown("GameData/Levels/L1"));
    EXPECT_EQ(text("UI/LevelNo"), "6");
    EXPECT_FLOAT_EQ(musicVolume(), 0.5f);
}

TEST_F(Opening, ASavedLevelOutsideTheSceneFallsBackToLevelOneWithALogLine) {
    // One value just below the range, one just above its 20 levels, and a negative one.
    for (const int saved : {0, 21, -4}) {
        openLevel(saved);
        EXPECT_TRUE(shown("GameData/Levels/L1")) << saved;
        EXPECT_TRUE(player().activeSelf()) << saved;
        EXPECT_EQ(text("UI/LevelNo"), "1") << saved;
        EXPECT_TRUE(logged("ModeTwoLevel " + std::to_string(saved))) << saved;
    }
}

// Left over from an earlier level: a spent chance count and signals raised
// after that level's result was taken.
TEST_F(Opening, EveryLevelStartsWithThreeChancesAndNoStaleSignal) {
    // These are static and outlive a scene, so values set before openLevel() stand for what the
    // previous level left behind.
    playermodetwoscript::countercollision = 0;
    ModeTwoController::failflag = true;
    ModeTwoController::compflag = true;
    openLevel(1);
    EXPECT_EQ(playermodetwoscript::countercollision, 3);
    EXPECT_EQ(text("UI/Chances"), "3");
    EXPECT_FALSE(ModeTwoController::failflag);
    EXPECT_FALSE(ModeTwoController::compflag);
    // A signal that had slipped through would bring up its panel after one second; two seconds
    // leave it time to show.
    runFor(2.0);
    EXPECT_FALSE(controller().flagcheckonce);
    EXPECT_FALSE(shown("UI/Fail"));
    EXPECT_FALSE(shown("UI/Complete"));
}

TEST_F(Results, FailureWinsWhenBothSignalsArriveInOneFrame) {
    engine->prefs().setInt("ModetwoLevelOpen", 1);
    openLevel(1);
    // Both flags are raised between frames, so the controller finds them together in its next one.
    ModeTwoController::failflag = true;
    ModeTwoController::compflag = true;
    frames(1);
    EXPECT_TRUE(shown("UI/AdLoading"));
    EXPECT_FALSE(ModeTwoController::failflag);
    // Taking a signal clears its flag. The one still set shows that the completion was never
    // handled, not merely hidden behind the failure.
    EXPECT_TRUE(ModeTwoController::compflag) << "the completion is never taken";
    runFor(1.1);
    EXPECT_TRUE(shown("UI/Fail"));
    EXPECT_FALSE(shown("UI/Complete"));
    EXPECT_FALSE(shown("UI/AdLoading"));
    EXPECT_EQ(playCount("Complete"), 0u);
    EXPECT_FALSE(shown(kConfetti)) << "a failed level gets no confetti";
    EXPECT_EQ(playCount("Confetti"), 0u);
    // Completing level 1 with one level open would have written 2 here, so the unchanged 1 proves
    // that the unlock was skipped too.
    EXPECT_EQ(pref("ModetwoLevelOpen"), 1);
}

TEST_F(Results, PanelsFollowOneSecondAfterTheSignal) {
    for (const bool failure : {true, false}) {
        openLevel(1);
        (failure ? ModeTwoController::failflag : ModeTwoController::compflag) = true;
        frames(1);
        // Read after the frame that took the signal, as the panel's second is counted from there.
        // The samples at 0.95 and 1.05 then lie on either side of it.
        const double taken = engine->time();
        const std::string panel = failure ? "UI/Fail" : "UI/Complete";
        EXPECT_EQ(playCount("Complete"), failure ? 0u : 1u);
        // The confetti bursts over the bay as the completion is taken, not
        // with its panel a second later.
        EXPECT_EQ(shown(kConfetti), !failure) << panel;
        EXPECT_EQ(playCount("Confetti"), failure ? 0u : 1u) << panel;
        runUntil(taken + 0.95);
        EXPECT_FALSE(shown(panel)) << panel;
        runUntil(taken + 1.05);
        EXPECT_TRUE(shown(panel)) << panel;
        EXPECT_FALSE(shown("UI/AdLoading"));
        EXPECT_FALSE(frozen()) << "the controller never freezes the car";
        // The recorder keeps adding up across scenes; without this the next pass would count this
        // pass's sounds as well.
        audio->plays.clear();
    }
}

TEST_F(Results, ALevelWithoutConfettiCompletesQuietly) {
    // Level 2 has no confetti holder, so the controller has to do without one and still play the
    // completion sound and show its panel.
    openLevel(2);
    ModeTwoController::compflag = true;
    frames(1);
    EXPECT_EQ(playCount("Complete"), 1u);
    EXPECT_EQ(playCount("Confetti"), 0u);
    EXPECT_FALSE(shown(kConfetti)) << "another level's confetti stays hidden";
    runFor(1.1);
    EXPECT_TRUE(shown("UI/Complete"));
}

TEST_F(Results, OneResultPerLevel) {
    openLevel(1);
    ModeTwoController::compflag = true;
    frames(1);
    // The completion has been taken by now. The late failure must stay pending, and 1.5 s is long
    // enough for its panel to appear if it were accepted.
    ModeTwoController::failflag = true;
    runFor(1.5);
    EXPECT_TRUE(shown("UI/Complete"));
    EXPECT_FALSE(shown("UI/Fail"));
    EXPECT_TRUE(ModeTwoController::failflag) << "not taken a second time";
}

// Completing level `level` with `open` levels open.
struct Unlock {
    // `open` is the saved number before the level is played, `after` the number expected once it
    // is completed.
    int level, open, after;
};

// Each set of values runs as a test of its own with a fresh engine, so no saved number carries
// over.
class UnlockRule : public ModeTwoFixture, public ::testing::WithParamInterface<Unlock> {};

TEST_P(UnlockRule, OnlyTheHighestOpenLevelBelowTwentyOpensAnother) {
    const Unlock u = GetParam();
    engine->prefs().setInt("ModetwoLevelOpen", u.open);
    openLevel(u.level);
    ModeTwoController::compflag = true;
    frames(1);
    runFor(1.1);
    EXPECT_EQ(pref("ModetwoLevelOpen"), u.after);
    EXPECT_EQ(pref("Total_Cash"), 0) << "mode two pays nothing";
}

// Level 7 of 7 opens the eighth. Level 3 of 7 is a replay and changes nothing. Level 20 has
// nothing after it, and with only 12 open it is not the highest open level either.
INSTANTIATE_TEST_SUITE_P(Levels, UnlockRule,
                         ::testing::Values(Unlock{1, 1, 2}, Unlock{7, 7, 8}, Unlock{19, 19, 20}, Unlock{3, 7, 7},
                                           Unlock{20, 20, 20}, Unlock{20, 12, 12}));

TEST_F(Results, TheLastLevelOffersTheLevelListInsteadOfANextLevel) {
    openLevel(20);
    ModeTwoController::compflag = true;
    frames(1);
    runFor(1.1);
    EXPECT_FALSE(shown("UI/Complete/Next"));
    EXPECT_TRUE(shown("UI/Complete/NextMode"));
    // The loading panel comes up within the call itself; the scene changes in the next frame.
    controller().nexttomode();
    EXPECT_TRUE(shown("UI/Loading"));
    frames(1);
    EXPECT_EQ(engine->sceneName(), "LevelSelection");
}

TEST_F(Results, ALevelBeforeTheLastKeepsItsNextButton) {
    openLevel(19);
    ModeTwoController::compflag = true;
    frames(1);
    runFor(1.1);
    EXPECT_TRUE(shown("UI/Complete/Next"));
    EXPECT_FALSE(shown("UI/Complete/NextMode"));
}

TEST_F(Results, NoAdServiceCallAtAll) {
    // A copy of the list as the fixture left it. Comparing whole lists at the end catches any call
    // added in between, whatever its name.
    const std::vector<std::string> setUp = engine->ads().calls();
    openLevel(1);
    controller().puasebtn();
    runFor(1.1);
    controller().resumebtn();
    ModeTwoController::compflag = true;
    runFor(1.2);
    controller().next();
    // Long enough for next() to run its full four seconds, so the reopening of the scene is
    // covered too.
    runFor(4.1);
    EXPECT_EQ(engine->ads().calls(), setUp);
    EXPECT_EQ(engine->sceneName(), "ModeTwo");
}

// ---- music --------------------------------------------------------------

// Which way a panel comes up.
enum class PanelBy { Pause, Failure, Completion };

// Three ways to a panel, each with music on and off, make six runs.
class MusicAroundPanels : public ModeTwoFixture, public ::testing::WithParamInterface<std::tuple<PanelBy, bool>> {};

TEST_P(MusicAroundPanels, HalfWhileDrivingFullUnderAPanelSilentWithMusicOff) {
    const auto [by, musicOff] = GetParam();
    engine->prefs().setFloat("music", musicOff ? 1.0f : 0.0f);
    openLevel(1);
    // Driving plays at half volume and a panel at full. With music off both are 0, so a panel must
    // not bring the music back.
    const float drive = musicOff ? 0.0f : 0.5f, panel = musicOff ? 0.0f : 1.0f;
    EXPECT_FLOAT_EQ(musicVolume(), drive);
    // Pause is a direct call, while the two results go through flags that the controller reads in
    // the next frame.
    if (by == PanelBy::Pause) controller().puasebtn();
    if (by == PanelBy::Failure) ModeTwoController::failflag = true;
    if (by == PanelBy::Completion) ModeTwoController::compflag = true;
    frames(1);
    // Together with the frame above this stays just short of the one second a panel takes; the 0.2
    // s further down passes it.
    runFor(0.9);
    EXPECT_FLOAT_EQ(musicVolume(), drive) << "unchanged until the panel";
    runFor(0.2);
    EXPECT_FLOAT_EQ(musicVolume(), panel);
    // Only a pause can be resumed, so only here is the volume expected to drop back to its driving
    // level.
    if (by == PanelBy::Pause) {
        EXPECT_TRUE(shown("UI/Pause"));
        controller().resumebtn();
        EXPECT_FALSE(shown("UI/Pause"));
        EXPECT_FLOAT_EQ(musicVolume(), drive);
    }
}

INSTANTIATE_TEST_SUITE_P(Panels, MusicAroundPanels,
                         ::testing::Combine(::testing::Values(PanelBy::Pause, PanelBy::Failure, PanelBy::Completion),
                                            ::testing::Bool()));

TEST_F(Opening, TheSoundSettingGovernsOnlyTheCollisionSound) {
    for (const float sound : {0.0f, 1.0f}) {
        engine->prefs().setFloat("sound", sound);
        openLevel(1);
        // The setting is stored backwards: 0 gives full volume and 1 gives silence.
        EXPECT_FLOAT_EQ(at("Sounds/Collision").get<cs::AudioSource>()->volume(), sound == 0.0f ? 1.0f : 0.0f);
    }
}

// ---- buttons ----------------------------------------------------------------

TEST_F(Buttons, PauseShowsItsPanelAfterOneSecondAndLeavesTheCarDriving) {
    openLevel(1);
    controller().puasebtn();
    EXPECT_TRUE(shown("UI/AdLoading"));
    runFor(0.95);
    EXPECT_FALSE(shown("UI/Pause"));
    runFor(0.1);
    EXPECT_TRUE(shown("UI/Pause"));
    EXPECT_FALSE(shown("UI/AdLoading"));
    EXPECT_FALSE(frozen());
    // The pause panel does not stop the clock, so anything timed goes on running beneath it.
    EXPECT_FLOAT_EQ(engine->timeScale(), 1.0f);
}

TEST_F(Buttons, NextOnLevelFiveWritesSixAfterOneSecondAndOpensItAfterFour) {
    openLevel(5);
    controller().next();
    controller().next();  // a second press is ignored
    EXPECT_TRUE(shown("UI/AdLoading"));
    // The button works on two deadlines counted from the press: the new level is saved at 1 s and
    // the scene opens at 4 s. Each is sampled just before and just after.
    const double pressed = engine->time();
    runUntil(pressed + 0.95);
    EXPECT_EQ(pref("ModeTwoLevel"), 5);
    runUntil(pressed + 1.05);
    EXPECT_EQ(pref("ModeTwoLevel"), 6);
    EXPECT_TRUE(shown("UI/Loading"));
    EXPECT_FALSE(shown("UI/AdLoading"));
    controller().home();  // already leaving: ignored
    runUntil(pressed + 3.95);
    EXPECT_EQ(engine->sceneName(), "ModeTwo");
    // The scene opened next has the same name, so the name cannot tell old from new. The loading
    // panel can: it is still up in the old scene and hidden in the new one.
    EXPECT_TRUE(shown("UI/Loading")) << "still the old scene";
    runUntil(pressed + 4.1);
    EXPECT_EQ(pref("ModeTwoLevel"), 6);
    EXPECT_FALSE(shown("UI/Loading")) << "the new scene";
    EXPECT_TRUE(car(0).activeSelf());
    EXPECT_TRUE(shown("GameData/Levels/L6"));
    EXPECT_EQ(text("UI/LevelNo"), "6");
    // A second next() left waiting would have finished within this time and written 7.
    runFor(5.0);
    EXPECT_EQ(pref("ModeTwoLevel"), 6) << "no second next ran";
}

TEST_F(Buttons, HomeReachesTheMainMenuAfterFourSeconds) {
    openLevel(3);
    controller().home();
    // The repeated press must neither restart the wait nor lead anywhere else.
    controller().home();
    const double pressed = engine->time();
    EXPECT_TRUE(shown("UI/AdLoading"));
    runUntil(pressed + 1.05);
    EXPECT_TRUE(shown("UI/Loading"));
    EXPECT_FALSE(shown("UI/AdLoading"));
    runUntil(pressed + 3.95);
    EXPECT_EQ(engine->sceneName(), "ModeTwo");
    runUntil(pressed + 4.1);
    EXPECT_EQ(engine->sceneName(), "MainMenu");
    // Going home leaves the saved level alone, so the same one can be opened again.
    EXPECT_EQ(pref("ModeTwoLevel"), 3);
}

TEST_F(Buttons, ReplayAndLevelsLeaveAtOnceWithoutAnOverlay) {
    for (const char* scene : {"ModeTwo", "LevelSelection"}) {
        openLevel(4);
        if (std::string(scene) == "ModeTwo") controller().replay();
        else controller().levels();
        EXPECT_FALSE(shown("UI/Loading"));
        EXPECT_FALSE(shown("UI/AdLoading"));
        // The scene is not switched inside the button call but by the following frame.
        frames(1);
        EXPECT_EQ(engine->sceneName(), scene);
        EXPECT_EQ(pref("ModeTwoLevel"), 4);
    }
    // The replayed level opens as level 4 again.
    openLevel(4);
    controller().replay();
    // One frame is enough for the switch, as above; the second lets the reopened level run a frame
    // of its own.
    frames(2);
    EXPECT_TRUE(shown("GameData/Levels/L4"));
}

TEST_F(Buttons, GearButtonTwiceIsBackWhereItStarted) {
    openLevel(1);
    controller().gerarchanger();
    // `gearup` starts out true, so the first press clears it. Flag and both pictures must change
    // together on each press.
    EXPECT_FALSE(controller().gearup);
    EXPECT_FALSE(shown("UI/GearUp"));
    EXPECT_TRUE(shown("UI/GearDown"));
    controller().gerarchanger();
    EXPECT_TRUE(controller().gearup);
    EXPECT_TRUE(shown("UI/GearUp"));
    EXPECT_FALSE(shown("UI/GearDown"));
}

TEST_F(Buttons, ReverseAlarmAndControlLayout) {
    openLevel(1);
    controller().reveralaram();
    const auto* alarm = at("Sounds/Reverse").get<cs::AudioSource>();
    // The recorder counts a source as playing from play() until stop(), so this checks that the
    // calls were made, not that anything is heard.
    EXPECT_TRUE(audio->isPlaying(*alarm));
    controller().reveralaramoff();
    EXPECT_FALSE(audio->isPlaying(*alarm));
    // Remembered first, because changecontrol() may switch the layout in use but must not write
    // the player's choice.
    const int control = pref("control");
    controller().changecontrol("wheel");
    EXPECT_FALSE(controller().steerflag);
    EXPECT_EQ(pref("control"), control) << "the saved layout is left alone";
}

TEST_F(Buttons, APromotionOpensTheStoreAndFreezesUntilThePlayerReturns) {
    openLevel(1);
    controller().promoSlotC();
    // Asserted, as the next line reads the first link.
    ASSERT_EQ(engine->app().openedLinks().size(), 1u);
    EXPECT_EQ(engine->app().openedLinks()[0], "https://play.google.com/store/apps/details?id=com.example.bus&hl=en");
    EXPECT_FLOAT_EQ(engine->timeScale(), 0.0f);
    // A slot without a game has to be harmless: the list still holds the one link from before.
    controller().promoSlotB();  // no game set: nothing opens
    EXPECT_EQ(engine->app().openedLinks().size(), 1u);
}

TEST_F(Buttons, APromotionDuringHomeHoldsItUntilThePlayerComesBack) {
    openLevel(1);
    controller().home();
    runFor(0.5);
    controller().promoSlotA();
    // Counted in frames because scaled time stands still at a time scale of 0. However many frames
    // pass, the pending trip home must not move on.
    frames(600);
    EXPECT_EQ(engine->sceneName(), "ModeTwo");
    EXPECT_FALSE(shown("UI/Loading")) << "held before its first second was up";
    // Pausing and then resuming the application stands for the player going to the store and
    // coming back, which lets time run again.
    engine->notifyApplicationPause(true);
    frames(1);
    engine->notifyApplicationPause(false);
    // The wait goes on where it stopped: 0.5 s before the promotion and 0.55 s now make 1.05 s,
    // just past the first deadline. Another 3 s make 4.05 s, past the second.
    runFor(0.55);
    EXPECT_TRUE(shown("UI/Loading"));
    runFor(3.0);
    EXPECT_EQ(engine->sceneName(), "MainMenu");
}

}  // namespace
}  // namespace modetwo::test
