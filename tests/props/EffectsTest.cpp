// Blinking lights, loading dots and the snow and dissolve waves.
#include <cmath>

#include "PropsFixture.h"
#include "game/props/DissolveOverTime.h"
#include "game/props/SnowOverTime.h"
#include "platform/Log.h"
#include "platform/Render.h"

namespace props::test {
namespace {

// Samples time-driven effects at chosen moments and compares what is shown, or a material
// property, with a timeline. SetUp() opens the scene, and reachSinceOpen() moves on to a time
// counted from that opening, so the rows of a timeline must ascend. The helpers turn visible
// objects into short strings and read floats from an object's material. Tests that need a fresh
// clock or a fresh log open the scene again.
class Effects : public PropsFixture {
protected:
    void SetUp() override {
        PropsFixture::SetUp();
        open("Effects");
    }
    // Gives both lights a place in the string, so "RB" or "--" would reveal both on or both off.
    std::string lights(const std::string& root) {
        return std::string(shown(root + "/Red") ? "R" : "-") + (shown(root + "/Blue") ? "B" : "-");
    }
    std::string dots() {
        std::string out;
        for (const char* d : {"Dots/D1", "Dots/D2", "Dots/D3"}) out += shown(d) ? '1' : '0';
        return out;
    }
    float property(const std::string& path, const std::string& name) {
        return component<cs::MeshRenderer>(path).material().getFloat(name);
    }
};

// The lights swap at each half second, and the samples lie 0.05 s to either side of a swap or just
// after it, which leaves room for frame rounding.
TEST_F(Effects, TheBlinkerAlternatesItsLightsEveryPhase) {
    // Each row: seconds since the scene opened, then the lights.
    const std::pair<double, const char*> timeline[] = {
        {0.45, "R-"}, {0.55, "-B"}, {0.95, "-B"}, {1.05, "R-"}, {1.55, "-B"}, {2.05, "R-"}};
    for (const auto& [t, want] : timeline) {
        reachSinceOpen(t);
        EXPECT_EQ(lights("Police"), want) << "at " << t << " s";
    }
}

TEST_F(Effects, ABlinkerWithoutSpeedSwapsEveryFrame) {
    std::string seen;
    for (int f = 0; f < 4; ++f) {
        frames(1);
        seen += lights("Strobe") + " ";
    }
    // The swap comes before the first sample, so blue is seen first. The trailing space comes from
    // the loop.
    EXPECT_EQ(seen, "-B R- -B R- ");
}

// All dots stay lit until the first step at 0.2 s. From then on one is lit for each 0.2 s: 0.25 s
// falls in the first dot's turn, 0.45 s in the second's, and 0.85 s is back at the first.
TEST_F(Effects, TheDotsLightOneAfterAnotherEveryFifthOfASecond) {
    const std::pair<double, const char*> timeline[] = {
        {0.15, "111"}, {0.25, "100"}, {0.45, "010"}, {0.65, "001"}, {0.85, "100"}, {1.05, "010"}};
    for (const auto& [t, want] : timeline) {
        reachSinceOpen(t);
        EXPECT_EQ(dots(), want) << "at " << t << " s";
    }
}

TEST_F(Effects, AFrozenGameFreezesLightsDotsAndWaves) {
    // Just past the swap at 0.5 s. The 0.5 s run after the freeze leads to about 1.05 s, past the
    // next swap, so the lights must differ by then.
    reachSinceOpen(0.55);
    engine->setTimeScale(0.0f);
    frames(1);  // the waves write what their clocks said before the freeze
    const std::string police = lights("Police"), dotsBefore = dots();
    const float snow = property("Snowman", "_SnowAmount"), cut = property("Gate", "_Cutoff");
    frames(120);
    EXPECT_EQ(lights("Police"), police);
    EXPECT_EQ(dots(), dotsBefore);
    EXPECT_FLOAT_EQ(property("Snowman", "_SnowAmount"), snow);
    EXPECT_FLOAT_EQ(property("Gate", "_Cutoff"), cut);
    engine->setTimeScale(1.0f);
    runFor(0.5);
    EXPECT_NE(lights("Police"), police) << "and they go on from where they stood";
}

TEST_F(Effects, SnowSwellsFromNothingAndMeltsAlongItsWave) {
    for (const char* object : {"Snowman", "FastSnow"}) {
        SCOPED_TRACE(object);
        // Restarts the clocks, as the first object's pass has already run them to 7.9 s.
        open("Effects");
        const auto& snow = component<SnowOverTime>(object);
        const float speed = snow.speed;
        // The sine of 4.71 is almost -1, so (-1 + 1) * 0.5 gives about 0 at the start. Speed
        // multiplies only the elapsed time and so can't shift that start.
        EXPECT_LT(property(object, "_SnowAmount"), 1e-4f) << "it starts bare whatever its speed";
        // The value at a time since the first frame, on the wave that starts at 4.71 radians.
        auto expected = [&](double t) { return (std::sin(4.71f + static_cast<float>(t) * speed) + 1.0f) * 0.5f; };
        for (const double t : {1.0, 2.6, 5.2, 7.9}) {
            reachSinceOpen(t);
            // The first frame writes the wave's start; each later one adds its frame time.
            const double since = sinceOpen() - 1.0 / 60.0;
            EXPECT_NEAR(property(object, "_SnowAmount"), expected(since), 2e-3f) << "at " << t << " s";
        }
    }
    EXPECT_FLOAT_EQ(property("Neighbour", "_SnowAmount"), 0.0f) << "a shared material is not touched";
}

// The cutoff is the sine of half the elapsed time: 3.14 s gives sin(1.57), about 1, and 9.42 s
// gives sin(4.71), about -1.
TEST_F(Effects, TheGateDissolvesAndComesBackAlongItsWave) {
    const std::pair<double, float> timeline[] = {{0.0, 0.0f}, {3.14, 1.0f}, {6.28, 0.0f}, {9.42, -1.0f}, {12.57, 0.0f}};
    for (const auto& [t, want] : timeline) {
        // One frame more than the row's time, because the first frame only writes the wave's
        // start.
        reachSinceOpen(t + 1.0 / 60.0);
        EXPECT_NEAR(property("Gate", "_Cutoff"), want, 0.02f) << "at " << t << " s";
    }
}

TEST_F(Effects, AWaveThatCannotRunSaysWhyAndLeavesTheMaterialAlone) {
    cs::takeLogLines();
    // SetUp() has already opened this scene once; opening it again after emptying the log captures
    // one load's messages.
    open("Effects");
    std::string log;
    for (const std::string& line : cs::takeLogLines()) log += line + "\n";
    EXPECT_NE(log.find("'Stuck': speed is 0"), std::string::npos) << log;
    EXPECT_NE(log.find("'Bare': the object has no MeshRenderer"), std::string::npos) << log;
    // A full second gives a wave that did run time to change the property.
    runFor(1.0);
    EXPECT_FLOAT_EQ(property("Stuck", "_SnowAmount"), 0.0f);
}

}  // namespace
}  // namespace props::test
