// The engine note of the real vehicles follows the sound-effects setting.
#include "frontend/FrontendFixture.h"

namespace cs::test {
namespace {

class EngineSound : public FrontendFixture {};

TEST_F(EngineSound, IsSilentWhileSoundEffectsAreOff) {
    const struct {
        const char* name;
        float savedSound;
        bool heard;
    } cases[] = {{"sound on", 0.0f, true}, {"sound off", 1.0f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        prefs().setFloat("sound", c.savedSound);
        prefs().setInt("CurrentLevel", 1);
        load("GamePlay");
        seconds(5.0);  // the countdown releases the vehicle after 4 s
        const float v = volume("GameData/Vehicles/Vehicle0/EngineSound");
        if (c.heard) EXPECT_GT(v, 0.0f);
        else EXPECT_FLOAT_EQ(v, 0.0f);
    }
}

}  // namespace
}  // namespace cs::test
