// The device backend, run against SDL's file-writing audio driver so the
// mixed output can be read back: what plays is heard, at the volume and
// pitch asked for, and sounds end by themselves.
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/EngineFixture.h"
#include "engine/audio/SdlMixerAudio.h"
#include "platform/Audio.h"
#include "platform/SceneObject.h"

namespace {

using Samples = std::vector<std::int16_t>;

// Plays through the file driver for `seconds` of real time, with the game's
// frames running alongside; returns the interleaved stereo samples written.
Samples recordDevice(double seconds, const std::function<void(cs::Engine&)>& begin,
                     const std::function<void(cs::Engine&, double)>& during = {}) {
    cs::test::TempDir dir;
    const std::string file = (dir.path() / "out.raw").string();
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    {
        std::string error;
        auto device = cs::openDeviceAudio(error);
        if (!device) {
            ADD_FAILURE() << "no device: " << error;
            return {};
        }
        auto options = cs::test::headlessOptions(dir.path());
        options.audio = std::move(device);
        cs::Engine engine(std::move(options));
        begin(engine);
        const auto start = std::chrono::steady_clock::now();
        for (;;) {
            const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (t >= seconds) break;
            engine.runFrame(1.0f / 60.0f);
            if (during) during(engine, t);
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
        }
    }
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Samples out(bytes.size() / sizeof(std::int16_t));
    std::memcpy(out.data(), bytes.data(), out.size() * sizeof(std::int16_t));
    return out;
}

int loudest(const Samples& s) {
    int p = 0;
    for (auto v : s) p = std::max(p, std::abs(static_cast<int>(v)));
    return p;
}

// Upward zero crossings of the left channel per second at 44.1 kHz.
double crossingsPerSecond(const Samples& s, std::size_t fromFrame) {
    int crossings = 0;
    std::size_t frames = 0;
    for (std::size_t i = 2 * (fromFrame + 1); i + 1 < s.size(); i += 2, ++frames)
        if (s[i - 2] < 0 && s[i] >= 0) ++crossings;
    return frames ? crossings * 44100.0 / static_cast<double>(frames) : 0.0;
}

cs::AudioSource& addSource(cs::Engine& engine, const char* clip, bool loop) {
    auto& s = engine.graph().createRoot(clip).add<cs::AudioSource>();
    s.setClip(clip);
    s.setLoop(loop);
    return s;
}

TEST(DeviceAudio, AOneShotIsHeardAndEndsByItself) {
    cs::AudioSource* beep = nullptr;
    bool playingEarly = false;
    const Samples out = recordDevice(
        0.8,
        [&](cs::Engine& e) {
            beep = &addSource(e, "countdown", false);
            beep->play();
            playingEarly = beep->isPlaying();
        },
        [&](cs::Engine&, double t) {
            if (t > 0.7) {
                EXPECT_FALSE(beep->isPlaying()) << "still playing at " << t << " s";
            }
        });
    EXPECT_TRUE(playingEarly);
    EXPECT_GT(loudest(out), 10000);
}

// The mixer loops a short silent buffer under every looping channel and the
// pitch effect writes the clip over it: the hum must go on, without gaps,
// long after that buffer and the clip itself have wrapped.
TEST(DeviceAudio, ALoopSoundsOnWithoutGapsPastItsFirstSecond) {
    const Samples out = recordDevice(1.8, [](cs::Engine& e) { addSource(e, "engine", true).play(); });
    constexpr std::size_t kWindow = 2 * 4410;  // a tenth of a second of stereo samples
    // The hum starts with the first frame, which a loaded machine may run late:
    // count from the first loud sample, not from the start of the recording.
    const auto onset = std::find_if(out.begin(), out.end(), [](std::int16_t s) { return std::abs(s) > 10000; });
    ASSERT_NE(onset, out.end()) << "the hum was never heard";
    const auto first = static_cast<std::size_t>(onset - out.begin());
    ASSERT_GT(out.size(), first + 12 * kWindow) << "recording too short past the hum's start";
    for (std::size_t from = first; from + kWindow <= first + 12 * kWindow; from += kWindow) {
        const Samples window(out.begin() + static_cast<std::ptrdiff_t>(from),
                             out.begin() + static_cast<std::ptrdiff_t>(from + kWindow));
        EXPECT_GT(loudest(window), 10000) << "quiet " << static_cast<double>(from - first) / (2 * 44100.0)
                                          << " s after the hum started";
    }
}

// The music is the sound bank's first work as the device opens: a loop
// started while it is being made waits in silence and is heard once made.
TEST(DeviceAudio, ALoopWhoseSoundIsStillBeingMadeIsHeardOnceMade) {
    const Samples out = recordDevice(1.5, [](cs::Engine& e) { addSource(e, "music", true).play(); });
    EXPECT_GT(loudest(out), 10000);
}

// A clip made to loop can still be played once through, and then ends.
TEST(DeviceAudio, ALoopingClipPlayedOnceIsHeardAndEnds) {
    cs::AudioSource* hum = nullptr;
    const Samples out = recordDevice(
        1.5, [&](cs::Engine& e) { (hum = &addSource(e, "engine", false))->play(); },
        [&](cs::Engine&, double t) {
            if (t > 1.4) {
                EXPECT_FALSE(hum->isPlaying()) << "still playing at " << t << " s";
            }
        });
    EXPECT_GT(loudest(out), 10000);
}

TEST(DeviceAudio, MasterVolumeZeroSilencesEverything) {
    const Samples out = recordDevice(0.4, [](cs::Engine& e) {
        e.audio().setMasterVolume(0.0f);
        addSource(e, "engine", true).play();
        addSource(e, "go", false).play();
    });
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(loudest(out), 0);
}

TEST(DeviceAudio, SourceVolumeScalesWhatIsHeard) {
    const auto level = [](float volume) {
        return loudest(recordDevice(0.4, [volume](cs::Engine& e) {
            auto& hum = addSource(e, "engine", true);
            hum.play();
            hum.setVolume(volume);
        }));
    };
    const int full = level(1.0f);
    const int quarter = level(0.25f);
    EXPECT_GT(full, 10000);
    EXPECT_NEAR(static_cast<double>(quarter) / full, 0.25, 0.05);
}

// The engine hum played at twice the pitch crosses zero about twice as often.
TEST(DeviceAudio, PitchRaisesTheHum) {
    const auto rate = [](float pitch) {
        const Samples out = recordDevice(0.8, [pitch](cs::Engine& e) {
            auto& hum = addSource(e, "engine", true);
            hum.play();
            hum.setPitch(pitch);
        });
        // Only the second half: on a loaded machine the first frames (which
        // hand the new pitch to the mixer) can come late, and the driver
        // keeps writing at the old pitch until they do.
        return crossingsPerSecond(out, out.size() / 4);
    };
    const double normal = rate(1.0f);
    const double raised = rate(2.0f);
    ASSERT_GT(normal, 10.0);
    EXPECT_NEAR(raised / normal, 2.0, 0.25);
}

}  // namespace
