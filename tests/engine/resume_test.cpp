// The resume handler restarts a frozen game when the app comes back.
#include "support/EngineFixture.h"

using cs::test::EngineFixture;

namespace {

class ResumeTest : public EngineFixture {};

TEST_F(ResumeTest, ComingBackToTheForegroundSetsTimeScaleToOne) {
    startEngine("engine");
    load("Pause");
    frames(1);
    engine->setTimeScale(0.0f);
    engine->notifyApplicationPause(true);
    EXPECT_FLOAT_EQ(engine->timeScale(), 0.0f);
    engine->notifyApplicationPause(false);
    EXPECT_FLOAT_EQ(engine->timeScale(), 1.0f);
}

}  // namespace
