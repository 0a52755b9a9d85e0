// The parking sensors: how near a body is, front and rear, as bars and pips.
#include <vector>

#include "MissionLevels.h"
#include "game/modes/mission/ParkingSensors.h"

namespace levels::test {
namespace {

TEST(ParkingSensorScale, MoreBarsAndQuickerPipsAsABodyNears) {
    struct Case {
        float distance;
        int bars;
    };
    const std::vector<Case> cases = {{2.0f, 0}, {1.5f, 0}, {1.4f, 1}, {0.9f, 2}, {0.4f, 3}, {0.05f, 3}};
    for (const Case& c : cases) EXPECT_EQ(ParkingSensors::barsFor(c.distance, 1.5f), c.bars) << c.distance << " m";
    EXPECT_GT(ParkingSensors::pipInterval(1.4f, 1.5f), ParkingSensors::pipInterval(0.8f, 1.5f));
    EXPECT_GT(ParkingSensors::pipInterval(0.8f, 1.5f), ParkingSensors::pipInterval(0.4f, 1.5f));
    EXPECT_EQ(ParkingSensors::pipInterval(0.2f, 1.5f), 0.0f) << "a steady tone at the last centimetres";
}

// Level 1 ends in a barrier behind its bays: the hatchback is put down
// facing it, a metre short, then backed up to the start with nothing behind.
TEST_F(MissionLevels, SensorsMeasureTheBarrierAheadAndNothingBehind) {
    open(1);
    const auto* sensors = engine->find("DrivingUI/Gauges")->get<ParkingSensors>();
    ASSERT_NE(sensors, nullptr);
    // The road is laid on a half-metre grid: its end at 39.8 m is edged at 40.
    const float roadEnd = 40.0f, halfLength = 3.85f / 2.0f;
    struct Case {
        float gap;
        int bars;
    };
    for (const Case& c : {Case{1.2f, 1}, Case{0.7f, 2}, Case{0.3f, 3}, Case{2.5f, 0}}) {
        car->setPosition({0.0f, 0.05f, roadEnd - halfLength - c.gap});
        car->setRotation(cs::Quat(1.0f, 0.0f, 0.0f, 0.0f));
        frames(3);
        EXPECT_NEAR(sensors->frontDistance(), std::min(c.gap, sensors->range + 1.0f), 0.08f) << c.gap << " m";
        EXPECT_GT(sensors->rearDistance(), sensors->range) << c.gap << " m";
        int lit = 0;
        for (const char* bar : {"Front1", "Front2", "Front3"})
            lit += shown((std::string("DrivingUI/Gauges/Front/") + bar).c_str()) ? 1 : 0;
        EXPECT_EQ(lit, c.bars) << c.gap << " m";
        EXPECT_FALSE(shown("DrivingUI/Gauges/Rear/Rear1"));
    }
}

}  // namespace
}  // namespace levels::test
