#include "engine/audio/SdlMixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "engine/audio/Resample.h"
#include "engine/audio/SoundBank.h"
#include "engine/audio/Synth.h"
#include "engine/headless/NullBackends.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"

namespace cs {

namespace {

constexpr int kVoices = 32;
constexpr int kDeviceRate = 44100;
constexpr int kDeviceBufferFrames = 1024;

struct ChunkFree {
    void operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }
};

// One synthesised sound: its samples (read by the pitch effect) and, once
// it is first played as a one-shot, the chunk SDL_mixer plays, which points
// into pcm. Loops never need the chunk: the mixer plays a silent carrier for
// them and the effect writes the clip over it, so the twenty seconds of music
// keep no second copy.
struct Clip {
    std::vector<float> mono;
    std::vector<std::int16_t> pcm;
    std::unique_ptr<Mix_Chunk, ChunkFree> chunk;
};

std::unique_ptr<Clip> makeClip(std::vector<float> mono) {
    auto clip = std::make_unique<Clip>();
    clip->mono = std::move(mono);
    return clip;
}

// The clip's chunk, made on first use; null when SDL_mixer cannot take it.
Mix_Chunk* chunkOf(Clip& clip, int channels) {
    if (!clip.chunk && !clip.mono.empty()) {
        clip.pcm = toPcm16(clip.mono, channels);
        clip.chunk.reset(Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(clip.pcm.data()),
                                            static_cast<Uint32>(clip.pcm.size() * sizeof(std::int16_t))));
    }
    return clip.chunk.get();
}

// What a looping channel plays under the pitch effect, which replaces all of
// it: any length does, since the effect keeps its own place in the clip.
constexpr float kCarrierSeconds = 0.5f;

// A mixer channel and the source it plays for. While a looping source plays,
// the pitch effect replaces the channel's output with the clip read at the
// source's pitch; the mixing thread reads clip, pitch and position. A loop
// whose clip the sound bank is still making plays the carrier's silence
// until the clip is handed over (clipPending, on the game's thread).
struct Voice {
    AudioSource* owner = nullptr;
    std::atomic<const Clip*> clip{nullptr};
    std::atomic<float> pitch{1.0f};
    double position = 0.0;  // mixing thread only once the effect is registered
    int channels = 2;
    std::string clipPending;
};

void SDLCALL pitchEffect(int /*channel*/, void* stream, int len, void* udata) {
    auto& v = *static_cast<Voice*>(udata);
    const Clip* clip = v.clip.load(std::memory_order_acquire);
    if (!clip) return;
    const int frames = len / static_cast<int>(sizeof(std::int16_t) * static_cast<std::size_t>(v.channels));
    v.position = readLooped(clip->mono, v.position, v.pitch.load(std::memory_order_relaxed),
                            static_cast<std::int16_t*>(stream), frames, v.channels);
}

class SdlMixerAudio final : public AudioSystem {
public:
    SdlMixerAudio(int rate, int channels)
        : rate_(rate),
          channels_(channels),
          carrier_(makeClip(std::vector<float>(static_cast<std::size_t>(kCarrierSeconds * static_cast<float>(rate)), 0.0f))),
          bank_(rate) {
        for (auto& v : voices_) v.channels = channels;
    }
    ~SdlMixerAudio() override {
        Mix_HaltChannel(-1);
        for (auto& v : voices_) release(v);
        pitched_.clear();
        clips_.clear();
        carrier_.reset();
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    SdlMixerAudio(const SdlMixerAudio&) = delete;
    SdlMixerAudio& operator=(const SdlMixerAudio&) = delete;

    void setMasterVolume(float volume) override {
        master_ = volume;
        for (std::size_t ch = 0; ch < voices_.size(); ++ch)
            if (voices_[ch].owner) applyVolume(static_cast<int>(ch), *voices_[ch].owner);
    }
    float masterVolume() const override { return master_; }
    void play(AudioSource& source) override;
    void stop(AudioSource& source) override;
    void refresh(AudioSource& source) override;
    bool isPlaying(const AudioSource& source) const override { return playing(source); }
    void update(double unscaledDelta) override;

private:
    // The chunk a source's channel plays and, for a loop, the clip the pitch
    // effect reads over it (null while the bank is still making it).
    struct Playback {
        Mix_Chunk* chunk = nullptr;
        const Clip* looped = nullptr;
    };
    // The named clip, taken from the bank when first wanted.
    Clip& clipNamed(const std::string& name);
    // The same, or nullptr while the bank's worker is still making it.
    Clip* clipIfReady(const std::string& name);
    Playback playbackFor(const AudioSource& source);
    void startSilently(AudioSource& source);
    void applyVolume(int channel, const AudioSource& source) const {
        Mix_Volume(channel, static_cast<int>(std::lround(mixedVolume(source.volume(), master_) * MIX_MAX_VOLUME)));
    }
    Voice* voiceOf(const AudioSource& source) {
        if (voice(source) < 0 || voice(source) >= kVoices) return nullptr;
        Voice& v = voices_[static_cast<std::size_t>(voice(source))];
        return v.owner == &source ? &v : nullptr;
    }
    static std::uint64_t currentFrame() { return Runtime::exists() ? Runtime::current().frameCount() : 0; }
    static void release(Voice& v) {
        if (v.owner) {
            setPlaying(*v.owner, false);
            setVoice(*v.owner, -1);
        }
        v.owner = nullptr;
        v.clipPending.clear();
    }

    int rate_;
    int channels_;
    float master_ = 1.0f;
    std::array<Voice, kVoices> voices_;
    std::map<std::string, std::unique_ptr<Clip>, std::less<>> clips_;
    std::unique_ptr<Clip> carrier_;  // silence under every looping channel
    std::map<std::pair<std::string, int>, std::unique_ptr<Clip>> pitched_;  // one-shots at a pitch (hundredths)
    // Sources whose clip is unknown: tracked like the silent backend does.
    struct SilentSource {
        AudioSource* source;
        std::uint64_t startFrame;  // a one-shot ends at the frame after this one
    };
    std::vector<SilentSource> silent_;
    SoundBank bank_;  // made while the window comes up
};

Clip& SdlMixerAudio::clipNamed(const std::string& name) {
    if (const auto it = clips_.find(name); it != clips_.end()) return *it->second;
    return *clips_.emplace(name, makeClip(bank_.take(name))).first->second;
}

Clip* SdlMixerAudio::clipIfReady(const std::string& name) {
    if (const auto it = clips_.find(name); it != clips_.end()) return it->second.get();
    auto samples = bank_.takeUnlessBeingMade(name);
    return samples ? clips_.emplace(name, makeClip(std::move(*samples))).first->second.get() : nullptr;
}

// One-shots play the clip, or a resampled copy at their pitch; looping
// sources play the carrier and are pitched live by the effect instead, so the
// engine hum can glide.
SdlMixerAudio::Playback SdlMixerAudio::playbackFor(const AudioSource& source) {
    if (source.loop()) {
        // The menu's music is wanted with the menu's first frame, while the
        // bank may still be making it: the loop starts and waits in silence.
        const Clip* looped = clipIfReady(source.clip());
        if (looped && looped->mono.empty()) return {};
        return {chunkOf(*carrier_, channels_), looped};
    }
    Clip& base = clipNamed(source.clip());
    if (base.mono.empty()) return {};
    const int hundredths = static_cast<int>(std::lround(clampPitch(source.pitch()) * 100.0f));
    if (hundredths != 100) {
        auto& slot = pitched_[{source.clip(), hundredths}];
        if (!slot) {
            slot = makeClip(resample(base.mono, hundredths / 100.0));
            chunkOf(*slot, channels_);
            // A pitched copy is only ever played whole: its chunk is all it needs.
            slot->mono = {};
        }
        if (slot->chunk) return {slot->chunk.get(), nullptr};
    }
    return {chunkOf(base, channels_), nullptr};
}

void SdlMixerAudio::startSilently(AudioSource& source) {
    setPlaying(source, true);
    setVoice(source, -1);
    silent_.push_back({&source, currentFrame()});
}

void SdlMixerAudio::play(AudioSource& source) {
    if (playing(source)) stop(source);  // playing again starts from the beginning
    if (!clipKnownOrWarn(source.clip(), source.object().path())) return startSilently(source);
    const Playback playback = playbackFor(source);
    const int channel = playback.chunk ? Mix_PlayChannel(-1, playback.chunk, source.loop() ? -1 : 0) : -1;
    if (channel < 0 || channel >= kVoices) {
        logWarning("sound '" + source.clip() + "' of '" + source.object().path() + "' not played: " + Mix_GetError());
        return;
    }
    Voice& v = voices_[static_cast<std::size_t>(channel)];
    release(v);  // the channel's earlier sound has ended
    v.owner = &source;
    setVoice(source, channel);
    setPlaying(source, true);
    applyVolume(channel, source);
    if (source.loop()) {
        v.clip.store(playback.looped, std::memory_order_release);
        if (!playback.looped) v.clipPending = source.clip();
        v.pitch.store(clampPitch(source.pitch()), std::memory_order_relaxed);
        v.position = 0.0;
        Mix_RegisterEffect(channel, pitchEffect, nullptr, &v);
    }
}

void SdlMixerAudio::stop(AudioSource& source) {
    if (Voice* v = voiceOf(source)) {
        Mix_HaltChannel(voice(source));
        release(*v);
    }
    std::erase_if(silent_, [&source](const SilentSource& s) { return s.source == &source; });
    setPlaying(source, false);
    setVoice(source, -1);
}

void SdlMixerAudio::refresh(AudioSource& source) {
    Voice* v = voiceOf(source);
    if (!v) return;
    applyVolume(voice(source), source);
    v->pitch.store(clampPitch(source.pitch()), std::memory_order_relaxed);
}

void SdlMixerAudio::update(double /*unscaledDelta*/) {
    for (std::size_t ch = 0; ch < voices_.size(); ++ch)
        if (voices_[ch].owner && !Mix_Playing(static_cast<int>(ch))) release(voices_[ch]);
    for (Voice& v : voices_) {
        if (!v.owner || v.clipPending.empty()) continue;
        if (const Clip* clip = clipIfReady(v.clipPending)) {
            v.clip.store(clip, std::memory_order_release);
            v.clipPending.clear();
        }
    }
    const std::uint64_t frame = currentFrame();
    std::erase_if(silent_, [frame](const SilentSource& s) {
        if (s.startFrame == frame || s.source->loop()) return false;
        setPlaying(*s.source, false);
        return true;
    });
}

}  // namespace

std::unique_ptr<AudioSystem> openDeviceAudio(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no audio driver: ") + SDL_GetError();
        return nullptr;
    }
    // When no device opens, the audio subsystem stays up, idle, for the rest
    // of the run: stopping it waits for SDL's device-watching thread to wake
    // (up to a tenth of a second), which start-up cannot spare.
    if (Mix_OpenAudio(kDeviceRate, AUDIO_S16SYS, 2, kDeviceBufferFrames) != 0) {
        error = std::string("cannot open the sound device: ") + Mix_GetError();
        return nullptr;
    }
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    if (format != AUDIO_S16SYS || rate <= 0 || channels <= 0) {
        error = "the sound device does not take 16-bit samples";
        Mix_CloseAudio();
        return nullptr;
    }
    Mix_AllocateChannels(kVoices);
    return std::make_unique<SdlMixerAudio>(rate, channels);
}

std::unique_ptr<AudioSystem> makeAudioSystem(bool headless) {
    if (headless) return makeSilentAudio();
    std::string error;
    if (auto device = openDeviceAudio(error)) return device;
    logWarning(error + "; the game runs without sound");
    return makeSilentAudio();
}

}  // namespace cs
