// The mode choice panel of the main menu: the mode buttons, the promotion
// icon turns and the store links that freeze the game.
#include "FrontendFixture.h"
#include "platform/App.h"

namespace cs::test {
namespace {

const std::string Card = "Canvas/ModePanel/Card/";

class ModeSelectionTest : public FrontendFixture {
protected:
    void open() {
        load("MainMenu");
        ASSERT_TRUE(press("Canvas/MainPanel/Modes"));
        frames(1);
    }
    // The icons shown now, as letters in turn order.
    std::string icons() {
        std::string out;
        for (char c : std::string("AEDBC"))
            if (shown(Card + "Promo" + c)) out += c;
        return out;
    }
};

TEST_F(ModeSelectionTest, IconsKeepTheirSceneLookThreeSecondsThenTakeTurns) {
    open();
    object(Card + "PromoE").setActive(true);  // a look the first turn must replace
    seconds(2.9);
    EXPECT_EQ(icons(), "AE");
    const char* turns[] = {"A", "E", "D", "B", "C", "A"};
    for (const char* expected : turns) {
        seconds(0.2);
        EXPECT_EQ(icons(), expected);
        seconds(2.8);
    }
}

TEST_F(ModeSelectionTest, ModeButtonsRecordTheModeAndOpenTheLevelList) {
    for (int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        open();
        ASSERT_TRUE(press(Card + "Mode" + std::to_string(mode)));
        EXPECT_EQ(prefs().getInt("mode"), mode);
        frames(1);
        EXPECT_EQ(scene(), "LevelSelection");
    }
}

TEST_F(ModeSelectionTest, BackReturnsToTheMainMenu) {
    open();
    ASSERT_TRUE(press(Card + "Back"));
    frames(1);
    EXPECT_EQ(scene(), "MainMenu");
    EXPECT_FALSE(shown("Canvas/ModePanel"));
}

TEST_F(ModeSelectionTest, APromotionOpensItsStorePageAndFreezesUntilTheGameReturns) {
    open();
    ASSERT_TRUE(press(Card + "PromoA"));
    ASSERT_EQ(engine->app().openedLinks().size(), 1u);
    const std::string& link = engine->app().openedLinks()[0];
    EXPECT_NE(link.find("details?id=com.curbside.citybus&hl=en"), std::string::npos) << link;
    EXPECT_FLOAT_EQ(engine->timeScale(), 0.0f);
    seconds(10.0);
    EXPECT_EQ(icons(), "A");
    engine->notifyApplicationPause(false);
    EXPECT_FLOAT_EQ(engine->timeScale(), 1.0f);
    seconds(3.1);
    EXPECT_EQ(icons(), "A");  // the first turn shows A again
    seconds(3.0);
    EXPECT_EQ(icons(), "E");
}

TEST_F(ModeSelectionTest, MusicSavedOffSilencesTheMusicWhenThePanelOpens) {
    prefs().setFloat("music", 1.0f);
    open();
    EXPECT_FLOAT_EQ(volume("BgMusic"), 0.0f);
}

}  // namespace
}  // namespace cs::test
