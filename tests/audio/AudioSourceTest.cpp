// Audio sources on the silent backend of headless runs: it makes no sound
// but must keep the same play, stop, volume and playing state a device would.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/EngineFixture.h"
#include "engine/audio/Synth.h"
#include "platform/Audio.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"

namespace {

using cs::test::runSeconds;

class AudioSourceTest : public ::testing::Test {
protected:
    AudioSourceTest() : engine(cs::test::headlessOptions(scenes.path())) {
        EXPECT_EQ(engine.loadSceneNow("First"), "");
        cs::takeLogLines();
    }

    cs::AudioSource& source(const std::string& name, const std::string& clip, bool loop) {
        auto& s = engine.graph().createRoot(name).add<cs::AudioSource>();
        s.setClip(clip);
        s.setLoop(loop);
        return s;
    }

    cs::test::SceneFolder scenes{"First", "Second"};
    cs::Engine engine;
};

// Each one-shot clip plays for its own length of real time and then stops
// by itself, even with the game clock frozen; a looping clip plays on.
TEST_F(AudioSourceTest, EveryClipPlaysForItsLength) {
    const double frame = engine.headlessFrameTime();
    for (const float timeScale : {1.0f, 0.0f}) {
        engine.setTimeScale(timeScale);
        for (const cs::ClipInfo& clip : cs::clipCatalogue()) {
            SCOPED_TRACE(std::string(clip.name) + " at time scale " + std::to_string(timeScale));
            cs::AudioSource& s = source(std::string(clip.name), std::string(clip.name), clip.loopable);
            s.play();
            EXPECT_TRUE(s.isPlaying());
            long framesLong = 0;  // frames of real time the clip lasts
            for (double heard = 0.0; heard < clip.seconds - 1e-6; heard += frame) ++framesLong;
            runSeconds(engine, (framesLong - 1) * frame);
            EXPECT_TRUE(s.isPlaying()) << "ended a frame early";
            engine.runFrame();
            EXPECT_EQ(s.isPlaying(), clip.loopable);
            runSeconds(engine, 2.0 * clip.seconds);
            EXPECT_EQ(s.isPlaying(), clip.loopable);
            s.stop();
            EXPECT_FALSE(s.isPlaying());
        }
    }
}

TEST_F(AudioSourceTest, PlayingAgainStartsFromTheBeginning) {
    cs::AudioSource& s = source("Fail", "fail", false);  // 1.4 s
    s.play();
    runSeconds(engine, 1.0);
    s.play();
    runSeconds(engine, 1.0);
    EXPECT_TRUE(s.isPlaying());
    runSeconds(engine, 0.5);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, StopEndsAPlayingSourceAndIsHarmlessOtherwise) {
    cs::AudioSource& s = source("Hum", "engine", true);
    s.stop();
    EXPECT_FALSE(s.isPlaying());
    s.play();
    engine.runFrame();
    s.stop();
    s.stop();
    engine.runFrame();
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, HidingTheObjectStopsItsSound) {
    cs::AudioSource& s = source("Alarm", "reverse_alarm", true);
    s.play();
    s.object().setActive(false);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, VolumePitchAndMasterVolumeAreKept) {
    cs::AudioSource& s = source("Music", "music", true);
    s.play();
    s.setVolume(0.2f);
    s.setPitch(1.5f);
    engine.audio().setMasterVolume(0.5f);
    EXPECT_FLOAT_EQ(s.volume(), 0.2f);
    EXPECT_FLOAT_EQ(s.pitch(), 1.5f);
    EXPECT_FLOAT_EQ(engine.audio().masterVolume(), 0.5f);
    s.setVolume(0.0f);  // silent, but still playing
    engine.runFrame();
    EXPECT_TRUE(s.isPlaying());
}

TEST(MixedVolume, SourceTimesMasterEachKeptInRange) {
    struct Case { float source, master, heard; };
    const std::vector<Case> cases = {
        {1.0f, 1.0f, 1.0f}, {0.2f, 1.0f, 0.2f}, {0.5f, 0.5f, 0.25f}, {1.0f, 0.0f, 0.0f},
        {2.0f, 1.0f, 1.0f}, {-1.0f, 1.0f, 0.0f}, {1.0f, 3.0f, 1.0f}, {NAN, 1.0f, 0.0f}, {1.0f, INFINITY, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(cs::mixedVolume(c.source, c.master), c.heard) << c.source << " x " << c.master;
}

// A scene-bound sound ends with its scene; the music object, kept across
// loads, keeps playing, and a one-shot on a survivor keeps its own timing.
TEST_F(AudioSourceTest, SurvivorsKeepPlayingAcrossASceneLoad) {
    cs::AudioSource& music = source("Music", "music", true);
    music.object().keepAcrossLoads();
    cs::AudioSource& jingle = source("Jingle", "fail", false);  // 1.4 s
    jingle.object().keepAcrossLoads();
    source("Scenery", "complete", false).play();
    music.play();
    jingle.play();
    runSeconds(engine, 0.5);

    ASSERT_EQ(engine.loadSceneNow("Second"), "");
    EXPECT_EQ(engine.find("Scenery"), nullptr);
    EXPECT_TRUE(music.isPlaying());
    EXPECT_TRUE(jingle.isPlaying());
    runSeconds(engine, 0.8);
    EXPECT_TRUE(jingle.isPlaying());
    runSeconds(engine, 0.2);
    EXPECT_FALSE(jingle.isPlaying());
    runSeconds(engine, 30.0);
    EXPECT_TRUE(music.isPlaying());
}

bool anyLineHas(const std::vector<std::string>& lines, const std::string& a, const std::string& b) {
    for (const auto& l : lines)
        if (l.find(a) != std::string::npos && l.find(b) != std::string::npos) return true;
    return false;
}

// An unknown or missing clip is named in the log once and the source plays
// silently: a one-shot ends at the next frame, a loop until stopped.
TEST_F(AudioSourceTest, UnknownClipIsLoggedOnceAndPlaysSilently) {
    const cs::test::QuietLog quiet;
    cs::AudioSource& once = source("Horn", "honk_missing", false);
    cs::AudioSource& looped = source("Siren", "honk_missing", true);
    cs::AudioSource& unnamed = source("Nothing", "", false);
    once.play();
    looped.play();
    unnamed.play();
    const auto lines = cs::takeLogLines();
    EXPECT_TRUE(anyLineHas(lines, "honk_missing", "Horn")) << "the warning names the clip and the object";
    EXPECT_TRUE(anyLineHas(lines, "Nothing", "no sound clip"));
    int mentions = 0;
    for (const auto& l : lines) mentions += l.find("honk_missing") != std::string::npos;
    EXPECT_EQ(mentions, 1);

    EXPECT_TRUE(once.isPlaying());
    engine.runFrame();
    engine.runFrame();
    EXPECT_FALSE(once.isPlaying());
    EXPECT_FALSE(unnamed.isPlaying());
    runSeconds(engine, 2.0);
    EXPECT_TRUE(looped.isPlaying());
    looped.stop();
    EXPECT_FALSE(looped.isPlaying());
}

}  // namespace
