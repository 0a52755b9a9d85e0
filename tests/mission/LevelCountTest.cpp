// The parking mode takes its number of levels from settings/levels.json:
// the mission test scene run as a game with twelve parking levels.
#include "MissionFixture.h"

namespace mission::test {
namespace {

class TwelveLevels : public MissionFixture {
protected:
    std::string assetFolder() const override { return "mission-short"; }
};

TEST_F(TwelveLevels, TheLastLevelOfTheFileOpensNothingAndHasNoNext) {
    const struct { int level; int openAfter; bool nextShown; } cases[] = {
        {11, 12, true},
        {12, 12, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        engine->prefs().setInt("ModeOneLevelOpen", c.level);
        openLevel(c.level);
        runFor(4.1);
        GameManager::compflag = true;
        frames(1);
        runFor(1.05);
        EXPECT_EQ(pref("Lv" + std::to_string(c.level)), 1);
        EXPECT_EQ(pref("ModeOneLevelOpen"), c.openAfter);
        EXPECT_EQ(shown("UI/Complete/Next"), c.nextShown);
    }
}

TEST_F(TwelveLevels, ASavedLevelBeyondTheCountPlaysLevelOne) {
    openLevel(15);
    EXPECT_EQ(gm().currentLevel(), 1);
    EXPECT_TRUE(shown("Levels/L1"));
    EXPECT_FALSE(shown("Levels/L15"));
}

}  // namespace
}  // namespace mission::test
