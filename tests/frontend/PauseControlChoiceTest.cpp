// The pause panels' wheel-or-buttons choice shows which control type is in
// force: the one saved when the level opened, then whichever is pressed. The
// parking and route modes offer it.
#include "FrontendFixture.h"

namespace cs::test {
namespace {

const std::string Card = "Panels/PausePanel/Card/";

class PauseControlChoiceTest : public FrontendFixture {
protected:
    void openPause(int savedControl, const char* scene = "GamePlay") {
        prefs().setInt("control", savedControl);
        prefs().setInt("CurrentLevelP", 1);
        load(scene);
        object("Panels/PausePanel").setActive(true);
    }
    bool wheelPicked() { return shown(Card + "Wheel/Picked"); }
    bool buttonsPicked() { return shown(Card + "Buttons/Picked"); }
};

TEST_F(PauseControlChoiceTest, TheSavedChoiceShowsPickedOnOpening) {
    for (const char* scene : {"GamePlay", "GamePlayNewP"}) {
        for (const int saved : {0, 1}) {
            SCOPED_TRACE(std::string(scene) + " saved " + std::to_string(saved));
            restart();
            openPause(saved, scene);
            EXPECT_EQ(wheelPicked(), saved == 1);
            EXPECT_EQ(buttonsPicked(), saved == 0);
        }
    }
}

TEST_F(PauseControlChoiceTest, PressingAnOptionMovesTheMark) {
    openPause(1);
    ASSERT_TRUE(press(Card + "Buttons"));
    frames(1);
    EXPECT_FALSE(wheelPicked());
    EXPECT_TRUE(buttonsPicked());
    ASSERT_TRUE(press(Card + "Wheel"));
    frames(1);
    EXPECT_TRUE(wheelPicked());
    EXPECT_FALSE(buttonsPicked());
}

}  // namespace
}  // namespace cs::test
