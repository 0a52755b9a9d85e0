// Timed sequences, delayed calls and the global time scale.
#include "platform/Fields.h"
#include "support/EngineFixture.h"
#include "test_components.h"

using cs::test::EngineFixture;

namespace {

class TimeTest : public EngineFixture {
protected:
    void SetUp() override {
        addTestComponents(cs::ComponentRegistry::process());
        startEngine("engine");
        load("Ticks");
        // The scene owns this component, so the pointer must not be used after another load.
        ticker = engine->find("T")->get<Ticker>();
    }
    Ticker* ticker = nullptr;
};

TEST_F(TimeTest, FirstFrameRunsAtTimeZeroAndTimeAdvancesByFrame) {
    frames(1);
    EXPECT_DOUBLE_EQ(engine->time(), 0.0);
    // Sixty frames after the first bring the time to 1.0, so one frame is 1/60 of a second.
    frames(60);
    EXPECT_NEAR(engine->time(), 1.0, 1e-9);
}

struct ScaleCase {
    float scale;
    double realSeconds;
    int expectedTicks;
};

class TimeScaleTest : public TimeTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(TimeScaleTest, WaitsCountScaledTime) {
    const ScaleCase c = GetParam();
    frames(1);  // the sequence starts
    engine->setTimeScale(c.scale);
    // The delayed call counts scaled time too, so it fires in the same cases in which at least one
    // tick is due.
    ticker->invoke("bump", 1.0);
    seconds(c.realSeconds);
    EXPECT_EQ(ticker->ticks, c.expectedTicks);
    EXPECT_EQ(ticker->invoked, c.expectedTicks > 0 ? 1 : 0);
}

// Ticks are the whole seconds of scaled time: 3.0 at half speed is 1.5, giving 1, and 4.05 is
// 2.025, giving 2. Scale 0 never gets there.
INSTANTIATE_TEST_SUITE_P(Scales, TimeScaleTest,
                         ::testing::Values(ScaleCase{1.0f, 3.0, 3}, ScaleCase{0.5f, 3.0, 1}, ScaleCase{0.5f, 4.05, 2},
                                           ScaleCase{0.0f, 10.0, 0}));

TEST_F(TimeTest, FrozenTimeResumesWhereItStopped) {
    frames(1);
    seconds(0.5);
    engine->setTimeScale(0.0f);
    seconds(5.0);
    EXPECT_EQ(ticker->ticks, 0);
    engine->setTimeScale(1.0f);
    // 0.5 before the freeze and 0.55 after make 1.05, just past the first wait. The 5 frozen
    // seconds add nothing.
    seconds(0.55);
    EXPECT_EQ(ticker->ticks, 1);
}

TEST_F(TimeTest, SequencesStopByNameOrAll) {
    frames(1);
    // Both sequences raise the same counter, so a count of 1 after a second shows that "run" has
    // stopped.
    ticker->startSequence("other", ticker->run());
    EXPECT_EQ(engine->scheduler().countSequences(*ticker, "run"), 1u);
    EXPECT_EQ(engine->scheduler().countSequences(*ticker, "other"), 1u);
    ticker->stopSequences("run");
    seconds(1.0);
    EXPECT_EQ(ticker->ticks, 1);  // only "other" ticked
    ticker->stopAllSequences();
    seconds(2.0);
    EXPECT_EQ(ticker->ticks, 1);
}

TEST_F(TimeTest, ASequenceMayStopItself) {
    struct Self : cs::Component {
        int steps = 0;
        cs::Sequence run() {
            ++steps;
            co_await cs::nextFrame();
            ++steps;
            // Stopping from inside does not cut the body short here: it runs on to the next wait
            // and is not resumed from there.
            stopAllSequences();
            co_await cs::nextFrame();
            ++steps;  // never reached
        }
    };
    auto& self = engine->find("T")->add<Self>();
    frames(1);
    self.startSequence("run", self.run());
    EXPECT_EQ(self.steps, 1);  // runs up to its first wait at once
    frames(3);
    EXPECT_EQ(self.steps, 2);
    EXPECT_EQ(engine->scheduler().liveSequences(), 1u);  // only the ticker's
}

TEST_F(TimeTest, DelayedCallsEndWithTheirScene) {
    frames(1);
    ticker->invoke("bump", 0.5);
    // Loads again before the half second is up, so the call is still pending when its scene ends.
    load("Ticks");
    seconds(1.0);
    EXPECT_EQ(engine->scheduler().pendingInvokes(), 0u);
}

}  // namespace
