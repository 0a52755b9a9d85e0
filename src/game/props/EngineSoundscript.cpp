/*
 * Maps the car's speed and throttle to a wanted pitch and volume, then eases the looping engine
 * sound towards them frame by frame. Enabling fills in unset references, reads the sound setting
 * and starts the loop at its idle values. From then on pitch_ and volume_ carry the smoothing from
 * one update to the next.
 */
#include "game/props/EngineSoundscript.h"

#include <algorithm>
#include <cmath>

#include "game/core/SavedKeys.h"
#include "platform/Audio.h"
#include "platform/Fields.h"
#include "platform/Preferences.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/Vehicle.h"

void EngineSoundscript::declare(cs::Fields& f) {
    f.field("engine", engine);
    f.field("collision", collision);
    f.field("car", car);
    f.field("idlePitch", idlePitch);
    f.field("maxPitch", maxPitch);
    f.field("idleVolume", idleVolume);
    f.field("maxVolume", maxVolume);
    f.field("topSpeedKmh", topSpeedKmh);
    f.field("response", response);
}

// The top speed falls back from the field to the car to 40, so the divisor is always positive. The
// sign is dropped, so reversing sounds like driving forward: -20 against a top of 40 gives 0.5.
float EngineSoundscript::speedFraction(float speedKmh) const {
    float top = topSpeedKmh > 0.0f ? topSpeedKmh : (car ? car->maxForwardKmh : 40.0f);
    if (top <= 0.0f) top = 40.0f;
    return std::clamp(std::fabs(speedKmh) / top, 0.0f, 1.0f);
}

// With the default fields, half the top speed at full throttle gives a load of 0.375 + 0.25 =
// 0.625 and a pitch of 0.8 + 1.2 * 0.625 = 1.55.
float EngineSoundscript::targetPitch(float speedKmh, float throttle) const {
    // Road speed carries most of the note; the throttle adds a rev on top.
    const float load = std::clamp(0.75f * speedFraction(speedKmh) + 0.25f * std::clamp(throttle, 0.0f, 1.0f), 0.0f, 1.0f);
    return idlePitch + (maxPitch - idlePitch) * load;
}

float EngineSoundscript::targetVolume(float speedKmh, float throttle) const {
    const float load = std::clamp(0.4f * speedFraction(speedKmh) + 0.6f * std::clamp(throttle, 0.0f, 1.0f), 0.0f, 1.0f);
    return idleVolume + (maxVolume - idleVolume) * load;
}

void EngineSoundscript::onEnable() {
    if (!engine) engine = object().get<cs::AudioSource>();
    if (!car) {
        for (cs::SceneObject* o = &object(); o && !car; o = o->parent()) car = o->get<cs::CarController>();
    }
    muted_ = !saved::settingOn(runtime().prefs(), saved::kSound);
    pitch_ = idlePitch;
    volume_ = muted_ ? 0.0f : idleVolume;
    if (engine) {
        engine->setLoop(true);
        engine->setPitch(pitch_);
        engine->setVolume(volume_);
        if (!engine->isPlaying()) engine->play();
    }
}

void EngineSoundscript::update() {
    if (!engine || !car) return;
    const float throttle = std::max(car->input.gas, 0.0f);
    const float wantPitch = targetPitch(car->speedKmh(), throttle);
    const float wantVolume = targetVolume(car->speedKmh(), throttle);
    // The exponential makes the easing independent of the frame rate. At a response of 6, a frame
    // of 1/60 s closes about 9.5 percent of the gap.
    const float k = 1.0f - std::exp(-response * std::max(runtime().deltaTime(), 0.0f));
    pitch_ += (wantPitch - pitch_) * k;
    volume_ += ((muted_ ? 0.0f : wantVolume) - volume_) * k;
    engine->setPitch(pitch_);
    engine->setVolume(volume_);
}

void EngineSoundscript::onCollisionEnter(cs::SceneObject& /*other*/) {
    if (!collision || muted_) return;
    // A scrape that keeps touching does not restart the knock every step.
    if (!collision->isPlaying()) collision->play();
}
