// The route controller: opening a level, the reward watch, the buttons and
// their timelines, with the ad calls each of them makes.
#include "RouteFixture.h"

#include "game/ads/AdServiceSetup.h"
#include "platform/Log.h"

namespace route::test {
namespace {

using Opening = RouteFixture;
using Buttons = RouteFixture;
using Results = RouteFixture;

// The prefs hold no saved choices here, so this test fixes the defaults: level 1, car 0, music at
// 0.2, collision sound at full volume and touch buttons. Note that steerflag is true although the
// touch layout is showing; the control toggle test further down depends on that mismatch.
TEST_F(Opening, FirstOpeningWithNoKeysPlaysLevelOneWithTheFirstCarOnTouchButtons) {
    openStored();
    EXPECT_TRUE(LevelController::Mode2);
    EXPECT_EQ(GameManager1::Instance, &gm());
    EXPECT_TRUE(shown("GameData"));
    EXPECT_FALSE(shown("GameData/Levels/L0")) << "level numbers start at 1";
    EXPECT_TRUE(shown("GameData/Levels/L1"));
    EXPECT_TRUE(shown("GameData/Vehicles/Car0"));
    EXPECT_FALSE(shown("GameData/Vehicles/Car1"));
    EXPECT_FLOAT_EQ(volume("Music"), 0.2f);
    EXPECT_FLOAT_EQ(volume("Sounds/Collision"), 1.0f);
    EXPECT_EQ(engine->drivingControls().controlType(), cs::ControlType::TouchButtons);
    EXPECT_TRUE(gm().steerflag);
    EXPECT_FLOAT_EQ(engine->timeScale(), 1.0f);
    const std::vector<std::string> opening = {"hide banner bottom-left", "hide banner bottom-right"};
    ASSERT_GE(adCalls().size(), 2u);
    // Only the last two calls are compared, so ad calls made earlier while opening do not matter.
    // The size assertion before it must stay fatal, since end() - 2 on a shorter list would step
    // in front of its beginning.
    EXPECT_EQ(std::vector<std::string>(adCalls().end() - 2, adCalls().end()), opening);
    // The log carries the stored number as read, 0 with no key, and not the level 1 that is played
    // in its place.
    const auto lines = cs::takeLogLines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("CurrentLevelP 0") != std::string::npos; }));
    EXPECT_EQ(gm().bgmusicsource, &at("Music"));
}

// Each row pairs stored numbers with what must appear. Music and sound are stored the other way
// round from a volume: 0 plays and 1 silences. Level 31 and level -4 both open level 1, and cars 2
// and -1 both become car 0. A control of 7 gives the wheel, just as 1 does, so only 0 among these
// rows selects the buttons.
TEST_F(Opening, AppliesTheSavedChoicesAndFallsBackFromNumbersThatDoNotFit) {
    const struct {
        int level, vehicle;
        float music, sound;
        int control;
        int levelShown, vehicleShown;
        float musicVolume, collisionVolume;
        cs::ControlType layout;
    } cases[] = {
        {12, 1, 0, 0, 1, 12, 1, 0.2f, 1.0f, cs::ControlType::SteeringWheel},
        {30, 0, 1, 1, 0, 30, 0, 0.0f, 0.0f, cs::ControlType::TouchButtons},
        {31, 2, 0, 1, 0, 1, 0, 0.2f, 0.0f, cs::ControlType::TouchButtons},  // past the list, no such car
        {-4, -1, 1, 0, 7, 1, 0, 0.0f, 1.0f, cs::ControlType::SteeringWheel},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", vehicle " + std::to_string(c.vehicle));
        // Opening is what applies the choices, so they are stored first. Every row writes all
        // three keys, or a value from the row before would carry over.
        engine->prefs().setFloat("music", c.music);
        engine->prefs().setFloat("sound", c.sound);
        engine->prefs().setInt("control", c.control);
        openLevel(c.level, c.vehicle);
        EXPECT_TRUE(shown("GameData/Levels/L" + std::to_string(c.levelShown)));
        EXPECT_TRUE(shown("GameData/Vehicles/Car" + std::to_string(c.vehicleShown)));
        EXPECT_FLOAT_EQ(volume("Music"), c.musicVolume);
        EXPECT_FLOAT_EQ(volume("Sounds/Collision"), c.collisionVolume);
        EXPECT_EQ(engine->drivingControls().controlType(), c.layout);
        EXPECT_EQ(pref("CurrentLevelP"), c.level) << "a bad saved number is left as it is";
    }
}

TEST_F(Opening, OpeningUnfreezesAGameThatAResultPanelFroze) {
    openLevel(2);
    gm().LevelFail();
    ASSERT_FLOAT_EQ(engine->timeScale(), 0.0f);
    gm().replay();
    // Two frames are needed after a reload: the first swaps the scene and the second opens the
    // level, which is where the time scale returns to 1.
    frames(2);
    EXPECT_FLOAT_EQ(engine->timeScale(), 1.0f);
}

// The video ends through the ad service, whose hand-off raises both copies
// of the reward signal, as it does in the game.
TEST_F(Opening, AVideoWatchedHereAddsFourThousandOnceAndNothingForTheMainMenu) {
    // The handler has to be in place before the video ends, because ending it is what raises the
    // two flags checked below.
    engine->ads().setRewardHandler(&AdServiceSetup::onRewardedVideoWatched);
    engine->prefs().setInt("Total_Cash", 150);
    openLevel(4);
    gm().ShowAdFun();
    EXPECT_EQ(adCalls().back(), "show rewarded");
    engine->ads().endRewardedVideo(cs::RewardOutcome::Finished);
    EXPECT_TRUE(GameManager1::Claimdouble);
    EXPECT_TRUE(MainMenuController::rewardedvedioAd);
    // Ending the video only raises the flags; the cash is added by the watch on the next frame,
    // 150 + 4000 = 4150. The same frame must clear both flags, otherwise the ten frames that
    // follow would pay again.
    frames(1);
    EXPECT_EQ(pref("Total_Cash"), 4150);
    EXPECT_FALSE(GameManager1::Claimdouble);
    EXPECT_FALSE(MainMenuController::rewardedvedioAd) << "the main menu would pay 200 more";
    frames(10);
    EXPECT_EQ(pref("Total_Cash"), 4150);

    gm().ShowAdFun();
    engine->ads().endRewardedVideo(cs::RewardOutcome::Skipped);
    frames(2);
    EXPECT_EQ(pref("Total_Cash"), 4150) << "a skipped video pays nothing";
}

// CompleteCall sets the time scale to 0, so the reward watch has to run on every frame and not on
// scaled time. The flag is raised by hand here to test the watch without an ad.
TEST_F(Opening, AVideoIsCreditedWhileTheGameIsFrozen) {
    openLevel(4);
    gm().CompleteCall();
    GameManager1::Claimdouble = true;
    frames(1);
    EXPECT_EQ(pref("Total_Cash"), 4000);
}

// The new level number is stored during the press itself, before the scene changes, because the
// reloaded scene picks its level from that stored number.
TEST_F(Buttons, NextOnLevelSevenReloadsAtOnceWithLevelEight) {
    openLevel(7);
    gm().next();
    EXPECT_EQ(pref("CurrentLevelP"), 8);
    EXPECT_TRUE(shown("UI/Loading"));
    EXPECT_EQ(adCalls().back(), "hide banner bottom-left");
    frames(1);
    EXPECT_EQ(engine->sceneName(), "GamePlayNewP");
    EXPECT_FALSE(shown("UI/Loading")) << "a fresh scene";
    frames(1);  // its first frame opens the level
    EXPECT_TRUE(shown("GameData/Levels/L8"));
    EXPECT_FALSE(shown("GameData/Levels/L7"));
}

TEST_F(Buttons, TheLastLevelHasNoNextButtonAndNextLeadsToTheList) {
    openLevel(29);
    EXPECT_TRUE(shown("UI/Complete/Next"));
    openLevel(30);
    EXPECT_FALSE(shown("UI/Complete/Next"));
    // The method is called directly although its button is hidden, so the upper bound is held by
    // next() itself and not just by the missing button.
    gm().next();
    frames(1);
    EXPECT_EQ(pref("CurrentLevelP"), 30) << "no level 31 is ever stored";
    EXPECT_EQ(engine->sceneName(), "LevelSelection");
}

TEST_F(Buttons, ReplayAndLevelsLeaveAtOnce) {
    const struct { void (GameManager1::*press)(); const char* scene; std::vector<std::string> calls; } cases[] = {
        {&GameManager1::replay, "GamePlayNewP", {"hide banner bottom-left"}},
        {&GameManager1::levels, "LevelSelection", {"hide banner bottom-left"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        openLevel(5);
        // The count taken before the press cuts off the calls made while opening. The whole
        // remainder is compared, so an additional call, such as an interstitial, fails the test.
        const std::size_t before = adCalls().size();
        (gm().*c.press)();
        EXPECT_EQ(std::vector<std::string>(adCalls().begin() + static_cast<long>(before), adCalls().end()), c.calls);
        frames(1);
        EXPECT_EQ(engine->sceneName(), c.scene);
        EXPECT_EQ(pref("CurrentLevelP"), 5);
    }
}

// The pause runs on a timeline from the press: the car freezes at 0 s, the music stops and the
// interstitial shows at 1 s, and the panel replaces the ad notice at 1.5 s. Each step is checked
// 0.02 s before and after it is due. The car is held by something other than the time scale, which
// stays at 1.
TEST_F(Buttons, PauseFreezesTheCarAtOnceAndShowsThePanelAfterAnInterstitial) {
    openLevel(2);
    const double pressed = engine->time();
    gm().puasebtn();
    EXPECT_TRUE(frozen());
    EXPECT_TRUE(shown("UI/AdLoading"));
    EXPECT_FALSE(shown("UI/Controls"));
    EXPECT_FALSE(shown("DriveCamera"));
    EXPECT_FLOAT_EQ(engine->timeScale(), 1.0f) << "pausing keeps the clock running";

    runUntil(pressed + 0.98);
    EXPECT_FLOAT_EQ(volume("Music"), 0.2f);
    EXPECT_EQ(adCount("show interstitial"), 0);
    runUntil(pressed + 1.02);
    EXPECT_FLOAT_EQ(volume("Music"), 0.0f);
    EXPECT_EQ(adCount("show interstitial"), 1);
    EXPECT_FALSE(shown("UI/Pause"));
    runUntil(pressed + 1.48);
    EXPECT_FALSE(shown("UI/Pause"));
    runUntil(pressed + 1.52);
    EXPECT_TRUE(shown("UI/Pause"));
    EXPECT_FALSE(shown("UI/AdLoading"));
    EXPECT_TRUE(frozen());

    gm().resumebtn();
    EXPECT_FLOAT_EQ(volume("Music"), 0.2f);
    EXPECT_FALSE(shown("UI/Pause"));
    EXPECT_TRUE(shown("UI/Controls"));
    EXPECT_TRUE(shown("DriveCamera"));
    EXPECT_FALSE(frozen());
    EXPECT_EQ(adCalls().back(), "hide banner bottom-left");
}

// With music stored as 1 the source is silent before the pause too, so resuming must read the
// setting again; simply restoring 0.2 would turn on music the player had switched off.
TEST_F(Buttons, PauseSilencesTheMusicWhateverItsSettingAndResumeFollowsIt) {
    engine->prefs().setFloat("music", 1);
    openLevel(2);
    gm().puasebtn();
    runFor(1.6);
    EXPECT_FLOAT_EQ(volume("Music"), 0.0f);
    gm().resumebtn();
    EXPECT_FLOAT_EQ(volume("Music"), 0.0f);
}

// The toggle goes by steerflag and not by the layout on screen. The flag starts true while the
// buttons are showing, so the first press selects the buttons again and only the second brings the
// wheel.
TEST_F(Buttons, ChangeControlFirstStoresTouchButtonsBecauseTheToggleBelievesInTheWheel) {
    engine->prefs().setInt("control", 0);
    openLevel(1);
    gm().changecontrol();
    EXPECT_EQ(engine->drivingControls().controlType(), cs::ControlType::TouchButtons);
    EXPECT_EQ(pref("control"), 0);
    EXPECT_TRUE(engine->prefs().hasKey("control"));
    gm().changecontrol();
    EXPECT_EQ(engine->drivingControls().controlType(), cs::ControlType::SteeringWheel);
    EXPECT_EQ(pref("control"), 1);
    // The two direct buttons must keep steerflag in step with the stored choice, since the toggle
    // reads it on its next press.
    gm().buttonsC();
    EXPECT_EQ(pref("control"), 0);
    EXPECT_FALSE(gm().steerflag);
    gm().steeringC();
    EXPECT_EQ(pref("control"), 1);
    EXPECT_TRUE(gm().steerflag);
    EXPECT_EQ(engine->drivingControls().controlType(), cs::ControlType::SteeringWheel);
}

// Leaving takes three steps from the press: the loading panel at 1 s, the three banners at 2 s and
// the main menu at 4 s.
TEST_F(Buttons, HomeReachesTheMainMenuAfterFourSecondsWithTheThreeBanners) {
    openLevel(2);
    gm().puasebtn();
    runFor(1.6);
    const double pressed = engine->time();
    gm().home();
    EXPECT_TRUE(shown("DriveCamera"));
    EXPECT_EQ(adCalls().back(), "hide banner bottom-left");
    runUntil(pressed + 0.98);
    EXPECT_FALSE(shown("UI/Loading"));
    // Had this press at about 0.98 s started a timeline of its own, its banners would come at
    // about 2.98 s, before the scene changes, and the final count of top-right banners would be 2.
    gm().home();  // pressed again: ignored
    runUntil(pressed + 1.02);
    EXPECT_TRUE(shown("UI/Loading"));
    const std::size_t before = adCalls().size();
    runUntil(pressed + 2.02);
    const std::vector<std::string> banners = {"show banner bottom-left", "show banner top-left",
                                              "show banner top-right"};
    EXPECT_EQ(std::vector<std::string>(adCalls().begin() + static_cast<long>(before), adCalls().end()), banners);
    runUntil(pressed + 3.98);
    EXPECT_EQ(engine->sceneName(), "GamePlayNewP");
    runUntil(pressed + 4.05);
    EXPECT_EQ(engine->sceneName(), "MainMenu");
    EXPECT_EQ(adCount("show banner top-right"), 1) << "the second press started no second way home";
}

TEST_F(Buttons, LinkButtonOpensItsAddress) {
    openLevel(1);
    gm().Ad("https://example.com/more-games");
    // This has to be an assertion that stops the test, because back() on an empty list is
    // undefined.
    ASSERT_EQ(engine->app().openedLinks().size(), 1u);
    EXPECT_EQ(engine->app().openedLinks().back(), "https://example.com/more-games");
}

// The record's key is "Lv01" followed by the level number, so level 3 writes Lv013, while the
// similar key Lv03 must stay 0.
TEST_F(Results, CompleteCallOnLevelThreeStoresItsRecordAndFreezesTheGame) {
    openLevel(3);
    gm().CompleteCall();
    EXPECT_EQ(pref("Lv013"), 1);
    EXPECT_EQ(pref("Lv03"), 0);
    EXPECT_FLOAT_EQ(engine->timeScale(), 0.0f);
    EXPECT_TRUE(shown("UI/Complete"));
    EXPECT_EQ(pref("Total_Cash"), 0) << "finishing pays nothing in this mode";
}

TEST_F(Results, LevelFailFreezesTheGameAndShowsItsPanel) {
    openLevel(6);
    gm().LevelFail();
    EXPECT_FLOAT_EQ(engine->timeScale(), 0.0f);
    EXPECT_TRUE(shown("UI/Fail"));
    // Level 6 would have its record under Lv016; a failure must leave it unset.
    EXPECT_EQ(pref("Lv016"), 0);
}

// After a result panel froze the game the continue button still reloads the
// level 1.5 s later, with or without an ad on screen.
TEST_F(Results, ContinueReloadsTheSameLevelAfterAnInterstitial) {
    // A null result means that no panel is opened first, so the button is also tried with the
    // clock running. In the other rows the time scale is 0 when it is pressed, so the 1.5 s wait
    // must not depend on scaled time. The row with ads removed still expects the interstitial call
    // to be made.
    const struct { const char* name; void (GameManager1::*result)(); int removeAds; } cases[] = {
        {"after completion", &GameManager1::CompleteCall, 0},
        {"after failure", &GameManager1::LevelFail, 0},
        {"with ads removed", &GameManager1::LevelFail, 1},
        {"from a running game", nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The value is written in every row, as the prefs outlive a reopened level.
        engine->prefs().setInt("RemoveAds", c.removeAds);
        openLevel(9);
        if (c.result) (gm().*c.result)();
        // Counting just before the press leaves out interstitials from earlier rows or from the
        // result panel.
        const long interstitials = adCount("show interstitial");
        gm().CompleteLevel();
        EXPECT_TRUE(shown("UI/Loading"));
        EXPECT_EQ(adCount("show interstitial"), interstitials + 1);
        const double pressed = engine->time();
        runUntil(pressed + 1.45);
        EXPECT_TRUE(shown("UI/Loading")) << "still the old scene";
        runUntil(pressed + 1.55);
        EXPECT_FALSE(shown("UI/Loading")) << "the level reloaded";
        EXPECT_EQ(engine->sceneName(), "GamePlayNewP");
        EXPECT_TRUE(shown("GameData/Levels/L9"));
        EXPECT_FLOAT_EQ(engine->timeScale(), 1.0f);
    }
}

// Outside a zone the button must neither show any of the items Sub1 to Sub5 nor take away the
// marker of the first zone, which still waits to be reached.
TEST_F(Results, StartButtonOutsideAZoneDoesNothing) {
    openLevel(3);
    gm().StartLevel();
    for (int n = 1; n <= 5; ++n) EXPECT_FALSE(shown(item("Sub" + std::to_string(n))));
    EXPECT_TRUE(shown(item("Zone1/Marker")));
}

}  // namespace
}  // namespace route::test
