#pragma once
// Audio sources and the audio system behind them. Clips are named sounds
// under assets/sounds (generated or shipped); the headless backend is silent
// but keeps track of what plays.
#include <string>

#include "platform/Component.h"

namespace cs {

class AudioSource : public Component {
public:
    void declare(Fields& f) override;
    void awake() override;
    void onDisable() override;
    void onDestroy() override;

    void play();
    void stop();
    bool isPlaying() const;
    float volume() const { return volume_; }
    void setVolume(float volume);
    float pitch() const { return pitch_; }
    void setPitch(float pitch);
    const std::string& clip() const { return clip_; }
    void setClip(std::string clip);
    bool loop() const { return loop_; }
    void setLoop(bool loop) { loop_ = loop; }

private:
    friend class AudioSystem;  // backends keep their bookkeeping here
    int voice_ = -1;        // channel the backend plays this source on
    bool playing_ = false;  // what the backend last reported
    std::string clip_;
    bool loop_ = false;
    bool playOnLoad_ = false;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
};

class AudioSystem {
public:
    virtual ~AudioSystem() = default;
    virtual void setMasterVolume(float volume) = 0;
    virtual float masterVolume() const = 0;
    virtual void play(AudioSource& source) = 0;
    virtual void stop(AudioSource& source) = 0;
    virtual void refresh(AudioSource& source) = 0;  // volume or pitch changed
    virtual bool isPlaying(const AudioSource& source) const = 0;
    virtual void update(double unscaledDelta) = 0;   // once a frame

protected:
    // What a backend keeps on each source it plays.
    static int voice(const AudioSource& source) { return source.voice_; }
    static void setVoice(AudioSource& source, int voice) { source.voice_ = voice; }
    static bool playing(const AudioSource& source) { return source.playing_; }
    static void setPlaying(AudioSource& source, bool playing) { source.playing_ = playing; }
};

}  // namespace cs
