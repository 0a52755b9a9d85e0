// The parking level's completion panel: stars for the tries used, the time
// spent driving, the cash paid, the best result kept per level, and the
// level list showing it.
#include <cmath>

#include "FrontendFixture.h"
#include "game/frontend/LevelController.h"
#include "game/modes/mission/GameManager.h"
#include "game/modes/mission/MissionResult.h"

namespace cs::test {
namespace {

const std::string Card = "Panels/CompletePanel/Card/";

class ResultScreenTest : public FrontendFixture {
protected:
    void SetUp() override {
        FrontendFixture::SetUp();
        GameManager::failflag = GameManager::compflag = false;
    }
    void openLevel(int level) {
        prefs().setInt("CurrentLevel", level);
        load("GamePlay");
        seconds(4.2);  // the countdown hands over the car
    }
    // What the car's parking trigger does: the controller takes it next frame.
    void park() {
        GameManager::compflag = true;
        seconds(1.2);  // the panel opens a second after the completion
        ASSERT_TRUE(shown("Panels/CompletePanel"));
    }
};

TEST_F(ResultScreenTest, StarsFollowTheTriesUsedAndTheBestIsKept) {
    const struct {
        int restarts;
        int stars;
        int bestBefore;  // 0: none saved
        int bestAfter;
    } kCases[] = {{0, 3, 0, 3}, {1, 2, 0, 2}, {2, 1, 0, 1}, {2, 1, 3, 3}, {0, 3, 2, 3}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::to_string(c.restarts) + " restarts, best " + std::to_string(c.bestBefore));
        restart();
        GameManager::compflag = false;
        if (c.bestBefore) prefs().setInt("StarsLv5", c.bestBefore);
        openLevel(5);
        GameManager::Instance->totalchances -= c.restarts;  // each restart spends one
        park();
        EXPECT_EQ(litStars(Card), c.stars);
        EXPECT_EQ(prefs().getInt("StarsLv5"), c.bestAfter);
        EXPECT_EQ(shown(Card + "NewBest"), c.stars > c.bestBefore);
        EXPECT_EQ(text(Card + "Reward"), "+" + std::to_string(GameManager::kCompletionCash) + " CASH");
        EXPECT_EQ(prefs().getInt("Lv5"), 1) << "the completion record keeps its meaning";
    }
}

TEST_F(ResultScreenTest, TheTimeCountsDrivingAndNotThePause) {
    openLevel(3);
    seconds(5.0);
    ASSERT_TRUE(press("DrivingUI/PauseButton"));
    seconds(3.0);
    ASSERT_TRUE(press("Panels/PausePanel/Card/Resume"));
    seconds(2.0);
    const double driven = object("GameController").get<MissionResult>()->drivingSeconds();
    EXPECT_NEAR(driven, 0.2 + 5.0 + 2.0, 0.05);  // from the hand-over at 4 s, less the pause
    park();
    EXPECT_EQ(text(Card + "Time"), "TIME " + MissionResult::clockText(driven));
    EXPECT_EQ(text(Card + "Time"), "TIME 0:07");
}

TEST(ResultTexts, ClockAndStarsForEveryCase) {
    const struct {
        double seconds;
        const char* text;
    } kClock[] = {{0, "0:00"},      {7.9, "0:07"},       {65, "1:05"},     {725, "12:05"},
                  {3723, "1:02:03"}, {-4, "0:00"},        {NAN, "0:00"},    {1e12, "99:59:59"}};
    for (const auto& c : kClock) EXPECT_EQ(MissionResult::clockText(c.seconds), c.text) << c.seconds;
    const struct {
        int start, left, stars;
    } kStars[] = {{2, 2, 3}, {2, 1, 2}, {2, 0, 1}, {4, 0, 1}, {2, 5, 3}, {0, 0, 3}};
    for (const auto& c : kStars)
        EXPECT_EQ(MissionResult::starsFor(c.start, c.left), c.stars) << c.start << " -> " << c.left;
}

TEST_F(ResultScreenTest, TheLevelListShowsEachLevelsBestStars) {
    prefs().setInt("StarsLv1", 2);
    prefs().setInt("StarsLv2", 3);
    prefs().setInt("StarsLv3", 99);  // a damaged save
    load("LevelSelection");
    const std::string list = "Canvas/ParkingList/Level";
    EXPECT_EQ(text(list + "1/Stars"), LevelController::starsText(2));
    EXPECT_EQ(text(list + "2/Stars"), LevelController::starsText(3));
    EXPECT_EQ(text(list + "3/Stars"), "");
    EXPECT_EQ(text(list + "4/Stars"), "") << "no result yet";
    EXPECT_EQ(prefs().getInt("StarsLv3"), 99) << "shown as none, but not overwritten by opening the list";
    EXPECT_EQ(LevelController::starsText(2), "\u2605\u2605\u2606");
}

}  // namespace
}  // namespace cs::test
