// The main menu: settings applied at opening and toggled, the free-money
// gifts, the rewarded-video credit, the exit dialog's banner and the live
// parts of the screen.
#include "FrontendFixture.h"
#include "game/frontend/MainMenuController.h"
#include "game/modes/route/GameManager1.h"
#include "platform/App.h"
#include "platform/Render.h"

namespace cs::test {
namespace {

// Plays the main menu as a user would: it presses buttons by their path in the scene, steps frames
// or seconds, and checks preferences, volumes, links and visible objects. Saved values drive the
// scene when it loads, so tests of the opening state write them first. Tests that need a banner or
// a reward load Splash before the menu, since the ads are set up there. The second fixture, at the
// end, covers the car on the stand.
const std::string S = "Canvas/SettingsPanel/Card/";
const std::string Main = "Canvas/MainPanel/";
const std::string Gifts = "Canvas/FreeMoneyPanel/Card/";

class MainMenuTest : public FrontendFixture {
protected:
    void TearDown() override {
        // Both flags are static and would carry an unfinished reward into the next test.
        MainMenuController::rewardedvedioAd = false;
        GameManager1::Claimdouble = false;
        FrontendFixture::TearDown();
    }
    // Gives direct access to the controller, for calls that no button makes. The menu scene has to
    // be loaded before this is used.
    MainMenuController& menu() { return *object("MenuController").get<MainMenuController>(); }
};

// Nothing is saved here, which counts as sound and music on, control 0 and no gift taken.
TEST_F(MainMenuTest, FirstRunOpensWithMusicAndSoundOnAndTouchButtons) {
    load("MainMenu");
    EXPECT_FLOAT_EQ(volume("BgMusic"), 1.0f);
    EXPECT_FLOAT_EQ(volume("Click"), 1.0f);
    EXPECT_TRUE(object(S + "Music/MusicOn").activeSelf());
    EXPECT_FALSE(object(S + "Music/MusicOff").activeSelf());
    EXPECT_TRUE(object(S + "Sound/SoundOn").activeSelf());
    EXPECT_FALSE(object(S + "Sound/SoundOff").activeSelf());
    EXPECT_TRUE(object(S + "LeftRight/LeftRightGlow").activeSelf());
    EXPECT_FALSE(object(S + "Steering/SteeringGlow").activeSelf());
    for (int k = 0; k < 4; ++k) EXPECT_TRUE(object(Gifts + "Gift" + std::to_string(k)).activeSelf()) << k;
    EXPECT_EQ(text(Main + "CashBox/Cash"), "0");
    EXPECT_TRUE(engine->app().keepScreenAwake());
    EXPECT_EQ(engine->render().ambientMode(), AmbientMode::Gradient);
}

TEST_F(MainMenuTest, SavedSettingsAreShownWhenTheMenuOpens) {
    // The stored value is the reverse of a volume: 1.0 means off and 0.0 means on. For control, 1
    // is steering and 0 is the left and right buttons.
    prefs().setFloat("music", 1.0f);
    prefs().setFloat("sound", 1.0f);
    prefs().setInt("control", 1);
    load("MainMenu");
    EXPECT_FLOAT_EQ(volume("BgMusic"), 0.0f);
    EXPECT_FLOAT_EQ(volume("Click"), 0.0f);
    EXPECT_TRUE(object(S + "Music/MusicOff").activeSelf());
    EXPECT_FALSE(object(S + "Music/MusicOn").activeSelf());
    EXPECT_TRUE(object(S + "Sound/SoundOff").activeSelf());
    EXPECT_TRUE(object(S + "Steering/SteeringGlow").activeSelf());
    EXPECT_FALSE(object(S + "LeftRight/LeftRightGlow").activeSelf());
}

TEST_F(MainMenuTest, TogglesFlipTheirFacesAndStoreFloats) {
    load("MainMenu");
    ASSERT_TRUE(press(Main + "Settings"));
    EXPECT_TRUE(shown("Canvas/SettingsPanel"));
    EXPECT_FALSE(shown("Canvas/MainPanel"));

    ASSERT_TRUE(press(S + "Music"));
    // The type is checked as well as the value, because music and sound are kept as floats while
    // control is an int.
    EXPECT_EQ(prefs().typeOf("music"), PrefType::Float);
    EXPECT_FLOAT_EQ(prefs().getFloat("music"), 1.0f);
    EXPECT_FLOAT_EQ(volume("BgMusic"), 0.0f);
    EXPECT_TRUE(shown(S + "Music/MusicOff"));
    EXPECT_FALSE(shown(S + "Music/MusicOn"));
    ASSERT_TRUE(press(S + "Music"));
    EXPECT_FLOAT_EQ(prefs().getFloat("music"), 0.0f);
    EXPECT_FLOAT_EQ(volume("BgMusic"), 1.0f);
    EXPECT_TRUE(shown(S + "Music/MusicOn"));

    ASSERT_TRUE(press(S + "Sound"));
    EXPECT_EQ(prefs().typeOf("sound"), PrefType::Float);
    EXPECT_FLOAT_EQ(prefs().getFloat("sound"), 1.0f);
    EXPECT_TRUE(shown(S + "Sound/SoundOff"));
    // The press that mutes is heard to its end; then the source is silent.
    EXPECT_TRUE(playing("Click"));
    // The mute waits for the click to finish, since silencing the source at once would cut off the
    // sound of the press itself. The setting above is saved without that wait.
    EXPECT_FLOAT_EQ(volume("Click"), 1.0f);
    seconds(1.0);
    EXPECT_FALSE(playing("Click"));
    EXPECT_FLOAT_EQ(volume("Click"), 0.0f);
    // The press that unmutes makes no sound.
    ASSERT_TRUE(press(S + "Sound"));
    EXPECT_FLOAT_EQ(prefs().getFloat("sound"), 0.0f);
    EXPECT_FLOAT_EQ(volume("Click"), 1.0f);
    EXPECT_FALSE(playing("Click"));
    // Two presses in a row: the first one plans a mute for the end of its click, the second turns
    // the sound on again before that. The plan has to be dropped, or the source would fall silent
    // a moment later with the setting saved as on.
    ASSERT_TRUE(press(S + "Sound"));
    ASSERT_TRUE(press(S + "Sound"));  // back on while the muting click still sounds
    EXPECT_FALSE(playing("Click"));
    seconds(1.0);
    EXPECT_FLOAT_EQ(volume("Click"), 1.0f) << "the late mute must not undo the unmute";

    ASSERT_TRUE(press(S + "Steering"));
    EXPECT_EQ(prefs().typeOf("control"), PrefType::Int);
    EXPECT_EQ(prefs().getInt("control"), 1);
    EXPECT_TRUE(shown(S + "Steering/SteeringGlow"));
    EXPECT_FALSE(shown(S + "LeftRight/LeftRightGlow"));
    ASSERT_TRUE(press(S + "LeftRight"));
    EXPECT_EQ(prefs().getInt("control"), 0);
    EXPECT_TRUE(shown(S + "LeftRight/LeftRightGlow"));

    ASSERT_TRUE(press(S + "Close"));
    EXPECT_TRUE(shown("Canvas/MainPanel"));
    EXPECT_FALSE(shown("Canvas/SettingsPanel"));
}

// soundoncheck has to take its start value from the saved setting. If it opened as true, the first
// call would switch the sound off again and the player would need two presses.
TEST_F(MainMenuTest, SoundSavedOffOpensMutedAndOnePressTurnsItOn) {
    prefs().setFloat("sound", 1.0f);
    load("MainMenu");
    EXPECT_FALSE(menu().soundoncheck);
    menu().soundonoff();
    EXPECT_TRUE(menu().soundoncheck);
    EXPECT_FLOAT_EQ(prefs().getFloat("sound"), 0.0f);
    EXPECT_FLOAT_EQ(volume("Click"), 1.0f);
}

struct Gift {
    // The number of the gift, used in the names of its objects and passed to FreeMoney; it is not
    // an amount.
    int money;
    const char* key;
    const char* linkPart;  // "" when the gift opens no link
};

TEST_F(MainMenuTest, EachFreeMoneyGiftPaysOnceAndStaysHidden) {
    // The links are recognised by a part of their address. The share gift opens none, so its empty
    // text makes the loop expect an unchanged link count.
    const Gift gifts[] = {{0, "yt", "youtube"}, {1, "fb", "facebook"}, {2, "inst", "hl=en"}, {3, "share", ""}};
    load("MainMenu");
    ASSERT_TRUE(press(Main + "FreeCash"));
    ASSERT_TRUE(shown("Canvas/FreeMoneyPanel"));
    int cash = 0;
    for (const Gift& g : gifts) {
        SCOPED_TRACE(g.key);
        const std::string button = Gifts + "Gift" + std::to_string(g.money);
        const auto linksBefore = engine->app().openedLinks().size();
        ASSERT_TRUE(press(button));
        // Each gift pays 1000, so the four leave 4000.
        cash += 1000;
        EXPECT_EQ(prefs().getInt("Total_Cash"), cash);
        EXPECT_EQ(prefs().getInt(g.key), 1);
        EXPECT_FALSE(shown(button));
        EXPECT_TRUE(shown(Gifts + "Claimed" + std::to_string(g.money))) << "a taken gift says so where it was";
        // Holds because the gifts are taken in the order 0 to 3, which makes number 3 the last.
        // Another order in the table would need another condition.
        EXPECT_EQ(shown(Gifts + "AllClaimed"), g.money == 3) << "the all-collected word comes with the last gift";
        EXPECT_NE(shown(Gifts + "Note"), shown(Gifts + "AllClaimed")) << "one closing line at a time";
        const auto& links = engine->app().openedLinks();
        if (*g.linkPart) {
            ASSERT_EQ(links.size(), linksBefore + 1);
            EXPECT_NE(links.back().find(g.linkPart), std::string::npos) << links.back();
        } else {
            EXPECT_EQ(links.size(), linksBefore);
        }
        EXPECT_FALSE(press(button)) << "a hidden gift cannot be pressed again";
    }
    // Valid numbers are 0 to 3. The values just outside must pay nothing, so the total stays at
    // 4000.
    menu().FreeMoney(4);
    menu().FreeMoney(-1);
    EXPECT_EQ(prefs().getInt("Total_Cash"), 4000);

    load("MainMenu");
    // After a fresh load the state comes from the saved keys. activeSelf is used because the gift
    // panel is closed at this point, and an object in a closed panel is not shown whatever its own
    // flag says.
    for (int k = 0; k < 4; ++k) EXPECT_FALSE(object(Gifts + "Gift" + std::to_string(k)).activeSelf()) << k;
    EXPECT_TRUE(object(Gifts + "AllClaimed").activeSelf());
    EXPECT_FALSE(object(Gifts + "Note").activeSelf());
}

// One saved key hides its own gift and leaves the other three in place.
TEST_F(MainMenuTest, GiftsAreIndependent) {
    prefs().setInt("fb", 1);
    load("MainMenu");
    EXPECT_TRUE(object(Gifts + "Gift0").activeSelf());
    EXPECT_FALSE(object(Gifts + "Gift1").activeSelf());
    EXPECT_TRUE(object(Gifts + "Gift2").activeSelf());
    EXPECT_TRUE(object(Gifts + "Gift3").activeSelf());
}

// The pay-outs used to add unchecked, so a full purse wrapped round to a
// debt of about two billion.
TEST_F(MainMenuTest, AGiftOnAFullPurseKeepsItFull) {
    // The largest 32-bit int. Adding 1000 has to stop at this value.
    prefs().setInt("Total_Cash", 2147483647);
    load("MainMenu");
    ASSERT_TRUE(press(Main + "FreeCash"));
    ASSERT_TRUE(press(Gifts + "Gift3"));
    EXPECT_EQ(prefs().getInt("Total_Cash"), 2147483647);
    frames(1);
    EXPECT_EQ(text(Main + "CashBox/Cash"), "2147483647");
}

TEST_F(MainMenuTest, RewardedVideoWatchedToTheEndPays200ExactlyOnce) {
    load("Splash");  // the ad set-up installs the reward hand-off
    load("MainMenu");
    prefs().setInt("Total_Cash", 300);
    ASSERT_TRUE(press(Main + "Video"));
    // Ending the video only raises Claimdouble. The menu pays in the next frame, 300 + 200 = 500,
    // and clears both flags so that later frames do not pay again.
    engine->ads().endRewardedVideo(RewardOutcome::Finished);
    EXPECT_TRUE(GameManager1::Claimdouble);
    frames(1);
    EXPECT_EQ(prefs().getInt("Total_Cash"), 500);
    EXPECT_FALSE(MainMenuController::rewardedvedioAd);
    EXPECT_FALSE(GameManager1::Claimdouble);
    // Thirty more frames would show a repeated payment if a flag had stayed up.
    frames(30);
    EXPECT_EQ(prefs().getInt("Total_Cash"), 500);
    EXPECT_EQ(text(Main + "CashBox/Cash"), "500");
}

TEST_F(MainMenuTest, SkippedOrFailedVideoPaysNothing) {
    load("Splash");
    load("MainMenu");
    // Both outcomes run in the same scene, so the second press also shows that a skipped video
    // does not block the next one.
    for (RewardOutcome outcome : {RewardOutcome::Skipped, RewardOutcome::Failed}) {
        ASSERT_TRUE(press(Main + "Video"));
        engine->ads().endRewardedVideo(outcome);
        frames(2);
    }
    EXPECT_EQ(prefs().getInt("Total_Cash"), 0);
}

// The banner belongs to the dialog: it comes with Exit and goes with No. The dialog is then opened
// again, because No has closed it and Yes can be pressed only while it is shown.
TEST_F(MainMenuTest, ExitDialogShowsTheBottomBannerAndNoHidesItAgain) {
    load("Splash");
    load("MainMenu");
    ASSERT_TRUE(press(Main + "Exit"));
    EXPECT_TRUE(shown("Canvas/ExitPanel"));
    EXPECT_FALSE(shown("Canvas/MainPanel"));
    EXPECT_TRUE(banner(BannerCorner::BottomLeft));
    ASSERT_TRUE(press("Canvas/ExitPanel/Card/No"));
    EXPECT_FALSE(banner(BannerCorner::BottomLeft));
    EXPECT_TRUE(shown("Canvas/MainPanel"));
    ASSERT_TRUE(press(Main + "Exit"));
    ASSERT_TRUE(press("Canvas/ExitPanel/Card/Yes"));
    EXPECT_TRUE(engine->app().quitRequested());
}

TEST_F(MainMenuTest, WithAdsRemovedTheMenuMakesNoBannerCalls) {
    // Saved before the load, so the menu opens with ads already removed. The list of ad calls must
    // then stay empty for opening and closing the dialog alike.
    prefs().setInt("RemoveAds", 1);
    load("MainMenu");
    ASSERT_TRUE(press(Main + "Exit"));
    ASSERT_TRUE(press("Canvas/ExitPanel/Card/No"));
    EXPECT_TRUE(engine->ads().calls().empty());
}

TEST_F(MainMenuTest, StoreAndPrivacyLinksFreezeTheMenuUntilTheGameReturns) {
    load("MainMenu");
    for (const char* button : {"Rate", "More", "Privacy"}) {
        SCOPED_TRACE(button);
        const auto before = engine->app().openedLinks().size();
        ASSERT_TRUE(press(Main + button));
        EXPECT_EQ(engine->app().openedLinks().size(), before + 1);
        EXPECT_FLOAT_EQ(engine->timeScale(), 0.0f);
        // Leaving for the link and coming back are played as a pause and its end. Time runs again
        // after the return; without that, the menu would stay frozen behind the player.
        engine->notifyApplicationPause(true);
        engine->notifyApplicationPause(false);
        EXPECT_FLOAT_EQ(engine->timeScale(), 1.0f);
    }
    // Entry 0 is the link from Rate, the first button in the list, and it leads to the game's own
    // store page.
    EXPECT_NE(engine->app().openedLinks()[0].find("details?id=com.curbside.parking"), std::string::npos);
}

TEST_F(MainMenuTest, SkyTurnsPicturesSwapAndCashIsLive) {
    load("MainMenu");
    EXPECT_TRUE(shown(Main + "Truck"));
    EXPECT_FALSE(shown(Main + "Car"));
    // Just past the first swap at two seconds; the next wait ends at 4.05 s, just past the second
    // one, which brings the first picture back.
    seconds(2.05);
    EXPECT_FALSE(shown(Main + "Truck"));
    EXPECT_TRUE(shown(Main + "Car"));
    seconds(2.0);
    EXPECT_TRUE(shown(Main + "Truck"));
    EXPECT_FALSE(shown(Main + "Car"));
    Material* sky = engine->render().sky();
    ASSERT_NE(sky, nullptr);
    // The sky's rotation follows the engine's clock one to one, so after four seconds it has
    // turned by about four units. The tolerance leaves room for a small lag between the two.
    EXPECT_NEAR(sky->getFloat("_Rotation"), engine->time(), 0.02);
    // Written behind the menu's back: the label has to pick it up on the next frame without a
    // reload.
    prefs().setInt("Total_Cash", 1234);
    frames(1);
    EXPECT_EQ(text(Main + "CashBox/Cash"), "1234");
}

TEST_F(MainMenuTest, PlayAndTheLevelShortcutLeaveTheMenu) {
    load("MainMenu");
    ASSERT_TRUE(press(Main + "Play"));
    // The loading panel is up as soon as the press is handled, while the scene itself changes a
    // frame later.
    EXPECT_TRUE(shown("Canvas/LoadingPanel"));
    frames(1);
    EXPECT_EQ(scene(), "carselection");
    load("MainMenu");
    ASSERT_TRUE(press(Main + "Levels"));
    frames(1);
    EXPECT_EQ(scene(), "LevelSelection");
    EXPECT_EQ(prefs().getInt("mode"), 1);
}

}  // namespace
}  // namespace cs::test

namespace cs::test {
namespace {

class MenuShowStandTest : public FrontendFixture {
protected:
    // Counts up from Car0 until a name is not found, so the cars must be numbered without gaps.
    // Returns the number of the visible car, or -1 if there is none, and records a failure if it
    // meets a second one.
    int shownCar() {
        int found = -1;
        for (int i = 0; engine->find("Showroom/Car" + std::to_string(i)); ++i)
            if (shown("Showroom/Car" + std::to_string(i))) {
                EXPECT_EQ(found, -1) << "two cars on the stand";
                found = i;
            }
        return found;
    }
};

TEST_F(MenuShowStandTest, TheStandShowsTheChosenCarAndTheFirstForABadNumber) {
    // The stand has cars 0 to 5. A saved 5 is therefore shown as it is, while 6 and -1 lie just
    // outside, show car 0 and leave a log line.
    const struct {
        int saved;
        int shown;
        bool logged;
    } kCases[] = {{0, 0, false}, {3, 3, false}, {5, 5, false}, {6, 0, true}, {-1, 0, true}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.saved);
        prefs().setInt("vehicle", c.saved);
        load("MainMenu");
        EXPECT_EQ(shownCar(), c.shown);
        // The saved numbers differ from row to row, so a line logged for an earlier row cannot
        // satisfy a later one.
        EXPECT_EQ(logged("saved vehicle " + std::to_string(c.saved)), c.logged);
    }
}

}  // namespace
}  // namespace cs::test
