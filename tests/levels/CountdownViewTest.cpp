// The opening countdown flies the view from the start to the bay, then
// hands over to the chase camera with the car.
#include "MissionLevels.h"

namespace levels::test {
namespace {

TEST_F(MissionLevels, TheOpeningCountdownFliesFromTheStartToTheBay) {
    startEngine(cs::EngineOptions{});
    engine->prefs().setInt("CurrentLevel", 5);
    load("GamePlay");
    const cs::SceneObject* flyover = engine->find("FlyoverCamera");
    const cs::SceneObject* start = engine->find("GameData/Levels/Level05/Start");
    const cs::SceneObject* bay = engine->find("GameData/Levels/Level05/Finish");
    ASSERT_TRUE(flyover && start && bay);
    auto nearer = [&](const cs::SceneObject* a, const cs::SceneObject* b) {
        const cs::Vec2 p{flyover->position().x, flyover->position().z};
        return glm::distance(p, cs::Vec2(a->position().x, a->position().z)) <
               glm::distance(p, cs::Vec2(b->position().x, b->position().z));
    };
    seconds(0.5);
    EXPECT_TRUE(shown("FlyoverCamera"));
    EXPECT_TRUE(nearer(start, bay)) << "it sets off over the start";
    EXPECT_GT(flyover->position().y, 10.0f) << "high over the level";
    seconds(3.0);
    EXPECT_TRUE(nearer(bay, start)) << "and ends over the bay";
    seconds(0.6);
    EXPECT_FALSE(shown("FlyoverCamera")) << "GO: the chase camera takes over";
    EXPECT_TRUE(shown("DriveCamera"));
}

}  // namespace
}  // namespace levels::test
