// The synthesised sounds: the right length at any device rate, audible but
// never clipping, loops without a seam, and the same every run.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/Resample.h"
#include "engine/audio/Synth.h"

namespace {

// Starts at 0, so an empty clip has a peak of 0 and fails the loudness check. A NaN sample never
// wins the comparison in std::max and so leaves no trace here, which is why the tests check for
// finite samples separately.
float peak(const std::vector<float>& s) {
    float p = 0.0f;
    for (float v : s) p = std::max(p, std::fabs(v));
    return p;
}

// Compares neighbours inside the clip, from the second sample on. The jump from the last sample
// back to the first is left out on purpose: the loop test measures that one itself and holds it
// against this value. Fewer than two samples give 0.
float largestStep(const std::vector<float>& s) {
    float step = 0.0f;
    for (std::size_t i = 1; i < s.size(); ++i) step = std::max(step, std::fabs(s[i] - s[i - 1]));
    return step;
}

TEST(Synth, EveryClipHasItsLengthAndAHealthyLevelAtEveryRate) {
    for (const int rate : {22050, 44100, 48000}) {
        for (const cs::ClipInfo& clip : cs::clipCatalogue()) {
            SCOPED_TRACE(std::string(clip.name) + " at " + std::to_string(rate));
            const std::vector<float> s = cs::synthesiseClip(clip.name, rate);
            // The product is formed in double and rounded to the nearest whole sample, halves
            // going up: 0.25 s at 22050 Hz is 5512.5, so 5513 samples are expected.
            EXPECT_EQ(s.size(), static_cast<std::size_t>(std::lround(static_cast<double>(clip.seconds) * rate)));
            EXPECT_TRUE(std::all_of(s.begin(), s.end(), [](float v) { return std::isfinite(v); }));
            EXPECT_GT(peak(s), 0.5f) << "too quiet";
            EXPECT_LE(peak(s), 1.0f) << "clips";
        }
    }
}

// Across the loop point the wave moves no more than it does anywhere inside.
TEST(Synth, LoopableClipsJoinWithoutASeam) {
    for (const cs::ClipInfo& clip : cs::clipCatalogue()) {
        if (!clip.loopable) continue;
        SCOPED_TRACE(std::string(clip.name));
        const std::vector<float> s = cs::synthesiseClip(clip.name, 44100);
        // Stops the test here on an empty clip, since front() and back() below need at least one
        // sample.
        ASSERT_FALSE(s.empty());
        EXPECT_LE(std::fabs(s.front() - s.back()), largestStep(s) + 1e-6f);
    }
}

TEST(Synth, TheGameSoundsAreAllThereAndTheMusicIsALoopOfAFewBars) {
    for (const char* name : {"countdown", "go", "click", "collision", "confetti", "reverse_alarm", "nitro", "engine",
                             "music", "checkpoint", "complete", "coin", "fail"})
        EXPECT_NE(cs::findClip(name), nullptr) << name;
    // Has to be an ASSERT: the next two lines dereference the optional.
    ASSERT_TRUE(cs::clipSeconds("music"));
    EXPECT_GE(*cs::clipSeconds("music"), 16.0f);
    EXPECT_LE(*cs::clipSeconds("music"), 30.0f);
    EXPECT_TRUE(cs::findClip("music")->loopable);
    EXPECT_TRUE(cs::findClip("engine")->loopable);
    // An unknown name or a rate of zero is answered with an empty result, not with an exception.
    EXPECT_FALSE(cs::clipSeconds("honk"));
    EXPECT_TRUE(cs::synthesiseClip("honk", 44100).empty());
    EXPECT_TRUE(cs::synthesiseClip("go", 0).empty());
}

TEST(Synth, TheSameSoundEveryRun) {
    // Exact equality, sample by sample. A noise generator that carried its state from one call to
    // the next would already make these two differ.
    EXPECT_EQ(cs::synthesiseClip("confetti", 22050), cs::synthesiseClip("confetti", 22050));
    EXPECT_EQ(cs::synthesiseClip("music", 8000), cs::synthesiseClip("music", 8000));
}

// --- pitch by resampling -------------------------------------------------

TEST(Resample, LoopedReadingAtAPitchWrapsAtTheEnd) {
    const std::vector<float> ramp = {0.0f, 0.25f, 0.5f, 0.75f};
    struct Case {
        double start, step;
        std::vector<float> heard;
        double next;
    };
    // Positions count in samples and wrap at the length of 4. From 3.5 the first frame lies
    // halfway between 0.75 and 0.0, giving 0.375; the position then runs 4.0, 4.5, 5.0, so the
    // next start is 5 - 4 = 1.
    const std::vector<Case> cases = {
        {0.0, 1.0, {0.0f, 0.25f, 0.5f, 0.75f, 0.0f}, 1.0},
        {0.0, 2.0, {0.0f, 0.5f, 0.0f, 0.5f}, 0.0},         // twice as fast
        {0.0, 0.5, {0.0f, 0.125f, 0.25f, 0.375f}, 2.0},     // half as fast, interpolated
        {3.5, 0.5, {0.375f, 0.0f, 0.125f}, 1.0},            // between the last and first sample
        {9.0, 1.0, {0.25f}, 2.0},                           // a position past the end wraps
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("start " + std::to_string(c.start) + " step " + std::to_string(c.step));
        // Two entries per frame, because the output is interleaved stereo.
        std::vector<std::int16_t> out(c.heard.size() * 2);
        const double next = cs::readLooped(ramp, c.start, c.step, out.data(), static_cast<int>(c.heard.size()), 2);
        EXPECT_DOUBLE_EQ(next, c.next);
        for (std::size_t i = 0; i < c.heard.size(); ++i) {
            EXPECT_EQ(out[2 * i], out[2 * i + 1]) << "both channels carry the same sample";
            // One 16-bit step is about 0.00003, so the tolerance covers rounding but not a wrong
            // sample.
            EXPECT_NEAR(out[2 * i] / 32767.0, c.heard[i], 1e-4) << "frame " << i;
        }
    }
}

TEST(Resample, OneShotCopiesChangeLengthWithThePitch) {
    const std::vector<float> clip(1000, 0.5f);
    EXPECT_EQ(cs::resample(clip, 1.0).size(), 1000u);
    EXPECT_EQ(cs::resample(clip, 2.0).size(), 500u);
    EXPECT_EQ(cs::resample(clip, 0.5).size(), 2000u);
    // 1000 / 3 is rounded up: reading at 0, 3, 6 and so on to 999 makes 334 samples.
    EXPECT_EQ(cs::resample(clip, 3.0).size(), 334u);
    EXPECT_TRUE(cs::resample(clip, 0.0).empty());
    EXPECT_TRUE(cs::resample({}, 1.0).empty());
    const auto slow = cs::resample({0.0f, 1.0f}, 0.5);
    // The reads fall at 0, 0.5, 1 and 1.5. Past the last sample a one-shot holds its value, where
    // a looped read would blend back towards the first.
    EXPECT_EQ(slow, (std::vector<float>{0.0f, 0.5f, 1.0f, 1.0f}));
}

TEST(Resample, PitchAndSampleConversionStayInRange) {
    EXPECT_FLOAT_EQ(cs::clampPitch(1.3f), 1.3f);
    EXPECT_FLOAT_EQ(cs::clampPitch(0.0f), cs::kMinPitch);
    EXPECT_FLOAT_EQ(cs::clampPitch(-2.0f), cs::kMinPitch);
    EXPECT_FLOAT_EQ(cs::clampPitch(100.0f), cs::kMaxPitch);
    // NaN compares false with both limits, so it has its own answer: normal pitch.
    EXPECT_FLOAT_EQ(cs::clampPitch(NAN), 1.0f);
    const auto pcm = cs::toPcm16({1.0f, -1.0f, 2.0f, 0.0f}, 1);
    // The scale is 32767 on both sides, so -1 becomes -32767 and not -32768; 2.0 is held at full
    // scale instead of wrapping round.
    EXPECT_EQ(pcm, (std::vector<std::int16_t>{32767, -32767, 32767, 0}));
}

}  // namespace
