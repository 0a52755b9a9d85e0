// The scene's buttons: pause and resume, leaving, control layout, gear,
// reverse alarm and links; and a scene that leaves every reference empty.
#include "MissionFixture.h"

#include "platform/App.h"
#include "platform/Vehicle.h"

namespace mission::test {
namespace {

using Buttons = MissionFixture;

// runUntil takes points on the clock, and the press comes at 0.5 s, so a step due 1 s after it is
// checked around 1.5 s. The pause only lays its own sequence over the countdown; neither holds the
// other up.
TEST_F(Buttons, PauseDuringTheCountdownLetsItEndOnTime) {
    openLevel(1);
    runUntil(0.5);
    gm().puasebtn();
    EXPECT_TRUE(shown("UI/AdLoading"));
    EXPECT_FALSE(shown("UI/Controls"));
    EXPECT_TRUE(shown("Cutscene"));
    EXPECT_FALSE(shown("DriveCamera"));
    EXPECT_EQ(skyName(), "SkyPanel");
    EXPECT_TRUE(frozen());

    runUntil(1.45);
    EXPECT_FLOAT_EQ(volume("Music"), 0.2f);
    runUntil(1.55);
    EXPECT_FLOAT_EQ(volume("Music"), 0.0f) << "silenced 1 s after the press";
    EXPECT_FALSE(shown("UI/Pause"));
    // The panel is due 1.5 s after the press, at 2.0 s, so it must be missing at 1.55 s and up at
    // 2.05 s.
    runUntil(2.05);
    EXPECT_TRUE(shown("UI/Pause"));
    EXPECT_FALSE(shown("UI/AdLoading"));

    // The countdown takes four seconds from the opening and is not prolonged by the pause. Time
    // itself never stops here, which is why the time scale is still 1 at the end.
    runUntil(4.05);
    EXPECT_FALSE(frozen()) << "the countdown still releases the vehicle";
    expectOn(car(), "Starts/S1");
    EXPECT_TRUE(shown("UI/Pause")) << "the pause panel stays up";
    EXPECT_FLOAT_EQ(engine->timeScale(), 1.0f);
}

TEST_F(Buttons, ResumeBringsTheDrivingViewBack) {
    // The saved value works the other way round from a volume: 0 leaves the music audible at 0.2,
    // 1 keeps it silent.
    const struct { float music, volume; } cases[] = {{0, 0.2f}, {1, 0.0f}};
    for (const auto& c : cases) {
        engine->prefs().setFloat("music", c.music);
        openAndDrive();
        gm().puasebtn();
        // Past the 1.5 s the pause needs to bring up its panel, so resuming starts from a finished
        // pause and has that panel to hide.
        runFor(1.6);
        gm().resumebtn();
        EXPECT_FLOAT_EQ(volume("Music"), c.volume);
        for (const char* hidden : {"UI/Pause", "UI/Wind1", "UI/Wind2", "UI/Wind3", "Cutscene"})
            EXPECT_FALSE(shown(hidden)) << hidden;
        EXPECT_TRUE(shown("DriveCamera"));
        EXPECT_TRUE(shown("UI/Controls"));
        EXPECT_EQ(skyName(), "SkyDrive");
        EXPECT_FALSE(frozen());
    }
}

TEST_F(Buttons, LeavingButtonsLoadTheirScenes) {
    // The seconds are the wait between the press and the scene change; 0 means that the next frame
    // already has the new scene.
    const struct { const char* handler; const char* scene; double seconds; } cases[] = {
        {"home", "MainMenu", 4.0},
        {"levels", "LevelSelection", 0.0},
        {"nexttomode", "LevelSelection", 0.0},
        {"replay", "GamePlay", 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.handler);
        openAndDrive();
        // A fresh controller starts with 2 chances, so a 0 tells the old one apart. Comparing
        // addresses would not do, since a new object may be given the address of one already
        // freed.
        gm().totalchances = 0;  // marks the old scene
        // Once the scene has gone, this pointer may only be compared, not followed.
        GameManager* old = &gm();
        ASSERT_TRUE(old->callHandler(c.handler));
        if (c.seconds > 0) {
            // For home this looks at 3.9 s and again at 4.05 s, on either side of the 4 s wait.
            runFor(c.seconds - 0.1);
            EXPECT_EQ(GameManager::Instance, old) << "not yet";
            runFor(0.15);
        } else {
            frames(1);
        }
        EXPECT_EQ(engine->sceneName(), c.scene);
        if (std::string(c.scene) == "GamePlay") {
            // The scene name has already changed after the first frame; the controller is read one
            // frame later.
            frames(1);
            EXPECT_EQ(gm().totalchances, 2) << "a fresh controller";
        } else {
            // The class-wide reference has to be cleared as the scene goes, or later code would
            // follow a pointer to a destroyed controller.
            EXPECT_EQ(GameManager::Instance, nullptr) << "an unloaded controller is not live";
        }
    }
}

// Leaving for the menu takes 4 s in all, so every check here still sees the old scene: the camera
// changes at once, the loading panel follows within 1.05 s and the banners within 2.05 s.
TEST_F(Buttons, HomeShowsLoadingAndBanners) {
    openAndDrive();
    gm().home();
    EXPECT_FALSE(shown("Cutscene"));
    EXPECT_TRUE(shown("DriveCamera"));
    runFor(1.05);
    EXPECT_TRUE(shown("UI/Loading"));
    EXPECT_FALSE(engine->ads().bannerVisible(cs::BannerCorner::TopLeft));
    runFor(1.0);
    EXPECT_TRUE(engine->ads().bannerVisible(cs::BannerCorner::TopLeft));
    EXPECT_TRUE(engine->ads().bannerVisible(cs::BannerCorner::TopRight));
    EXPECT_TRUE(engine->ads().bannerVisible(cs::BannerCorner::BottomLeft));
}

// The toggle goes by steerflag, not by the saved layout. The flag starts out true even with touch
// buttons saved, so the first press picks the buttons that are already in use, and only the second
// moves on to the wheel.
TEST_F(Buttons, ControlToggleWithASavedTouchLayout) {
    engine->prefs().setInt("control", 0);
    openLevel(1);
    ASSERT_EQ(engine->drivingControls().controlType(), cs::ControlType::TouchButtons);
    ASSERT_TRUE(gm().steerflag) << "not taken from the saved layout";

    gm().changecontrol();
    EXPECT_EQ(engine->drivingControls().controlType(), cs::ControlType::TouchButtons);
    // The stored type is checked beside the value, so saving the layout as anything but a whole
    // number would fail here.
    EXPECT_EQ(engine->prefs().typeOf("control"), cs::PrefType::Int);
    EXPECT_EQ(pref("control"), 0);

    gm().changecontrol();
    EXPECT_EQ(engine->drivingControls().controlType(), cs::ControlType::SteeringWheel);
    EXPECT_EQ(pref("control"), 1);
}

// Unlike the toggle, each of these names its layout outright. Flag, live controls and saved number
// have to move together: false, touch buttons and 0, or true, steering wheel and 1.
TEST_F(Buttons, ControlLayoutButtons) {
    openLevel(1);
    gm().buttonsC();
    EXPECT_FALSE(gm().steerflag);
    EXPECT_EQ(engine->drivingControls().controlType(), cs::ControlType::TouchButtons);
    EXPECT_EQ(pref("control"), 0);
    gm().steeringC();
    EXPECT_TRUE(gm().steerflag);
    EXPECT_EQ(engine->drivingControls().controlType(), cs::ControlType::SteeringWheel);
    EXPECT_EQ(pref("control"), 1);
}

TEST_F(Buttons, GearButtonSwapsWhichButtonShows) {
    openLevel(1);
    gm().gerarchanger();
    EXPECT_FALSE(shown("UI/GearUp"));
    EXPECT_TRUE(shown("UI/GearDown"));
    // The second press has to undo the first, so the handler must keep track of which button is up
    // rather than just show one of them.
    gm().gerarchanger();
    EXPECT_TRUE(shown("UI/GearUp"));
    EXPECT_FALSE(shown("UI/GearDown"));
}

TEST_F(Buttons, ReverseAlarmOnAndOff) {
    openLevel(1);
    // No frame runs between the call and the check, so the sound must start and stop within the
    // handler itself.
    gm().reveralaram();
    EXPECT_TRUE(at("Sounds/Reverse").get<cs::AudioSource>()->isPlaying());
    gm().reveralaramoff();
    EXPECT_FALSE(at("Sounds/Reverse").get<cs::AudioSource>()->isPlaying());
}

TEST_F(Buttons, PromotionButtonsOpenTheStorePageAndWait) {
    openLevel(1);
    gm().promoSlotA();
    ASSERT_FALSE(engine->app().openedLinks().empty());
    EXPECT_EQ(engine->app().openedLinks().back(),
              "https://play.google.com/store/apps/details?id=com.example.towtruck&hl=en");
    // Opening the store page stops game time, so the level does not run on behind it.
    EXPECT_FLOAT_EQ(engine->timeScale(), 0.0f);

    // Time is set going again by hand, so that the last check can show that a slot without a game
    // leaves it alone.
    engine->setTimeScale(1.0f);
    // The number of links is compared, not the latest one, because the link opened above stays in
    // the list and would still be the last.
    const std::size_t opened = engine->app().openedLinks().size();
    gm().promoSlotC();  // no game set for this slot
    EXPECT_EQ(engine->app().openedLinks().size(), opened);
    EXPECT_FLOAT_EQ(engine->timeScale(), 1.0f);
}

TEST_F(Buttons, AdButtonOpensItsLink) {
    openLevel(1);
    // The handler is called by name with its text argument, and the address must reach the
    // platform unchanged.
    ASSERT_TRUE(gm().callHandler("Ad", cs::HandlerArg::of(std::string("https://example.com/page"))));
    ASSERT_FALSE(engine->app().openedLinks().empty());
    EXPECT_EQ(engine->app().openedLinks().back(), "https://example.com/page");
}

// A controller and a vehicle with nothing wired: every step that needs a
// missing reference is skipped.
TEST_F(Buttons, EmptyReferencesAreSkipped) {
    load("Bare");
    frames(1);
    ASSERT_NE(GameManager::Instance, nullptr);
    // Raised before any button is pressed, so the crash handling also runs without its references.
    GameManager::failflag = true;
    frames(2);
    for (const char* handler : {"puasebtn", "resumebtn", "replayinlevel", "replayonce", "gerarchanger",
                                "reveralaram", "reveralaramoff", "changecontrol", "promoSlotB"})
        EXPECT_TRUE(gm().callHandler(handler)) << handler;
    auto* player = at("Car").get<PlayerScript>();
    player->onTriggerEnter(at("Spot"));
    player->onTriggerEnter(at("Cone"));
    // Long enough for the four-second parking signal, and for what follows it, to come due as
    // well; steps that run late must cope with missing references just like immediate ones.
    runFor(6.0);
    // With no chances left the same signal leads to failure instead of a restart, which covers the
    // other branch.
    gm().totalchances = 0;
    GameManager::failflag = true;
    runFor(2.0);
    EXPECT_TRUE(gm().flagcheckonce);
    EXPECT_EQ(engine->sceneName(), "Bare");
}

}  // namespace
}  // namespace mission::test
