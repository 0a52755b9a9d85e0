/*
 * Passes a source's play, stop and query calls to the runtime's audio service. A source may start
 * itself in awake, and it is stopped when disabled or destroyed if playing_ is set.
 */
#include "platform/Audio.h"
#include "platform/Fields.h"
#include "platform/Runtime.h"

namespace cs {

void AudioSource::declare(Fields& f) {
    f.field("clip", clip_);
    f.field("loop", loop_);
    f.field("playOnLoad", playOnLoad_);
    f.field("volume", volume_);
    f.field("pitch", pitch_);
}

void AudioSource::awake() {
    if (playOnLoad_) play();
}

void AudioSource::onDisable() {
    if (playing_) stop();
}

void AudioSource::onDestroy() {
    if (playing_) stop();
}

void AudioSource::play() { runtime().audio().play(*this); }
void AudioSource::stop() { runtime().audio().stop(*this); }
bool AudioSource::isPlaying() const { return runtime().audio().isPlaying(*this); }

void AudioSource::setVolume(float volume) {
    volume_ = volume;
    runtime().audio().refresh(*this);
}

void AudioSource::setPitch(float pitch) {
    pitch_ = pitch;
    runtime().audio().refresh(*this);
}

// Only stores the new clip; unlike volume and pitch, it does not ask the audio service to refresh.
void AudioSource::setClip(std::string clip) { clip_ = std::move(clip); }

}  // namespace cs
