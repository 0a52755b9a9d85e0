#pragma once
// The engine note of a drivable vehicle: the looping engine sound's pitch
// and volume follow the car controller's speed and throttle. An idle car
// hums low and quiet; flooring the gas raises both at once, and the note
// climbs further with the road speed. A knock against something solid plays
// the collision sound. Both are silent while sound effects are switched off.
#include "platform/Component.h"

namespace cs {
class AudioSource;
class CarController;
}  // namespace cs

class EngineSoundscript : public cs::Component {
public:
    void declare(cs::Fields& f) override;
    void onEnable() override;
    void update() override;
    void onCollisionEnter(cs::SceneObject& other) override;

    cs::AudioSource* engine = nullptr;   // the looping engine sound; found on the object when empty
    cs::AudioSource* collision = nullptr;  // played on a solid hit; optional
    cs::CarController* car = nullptr;    // found on the object or its parents when empty
    float idlePitch = 0.8f;
    float maxPitch = 2.0f;
    float idleVolume = 0.25f;
    float maxVolume = 0.7f;
    float topSpeedKmh = 0.0f;   // speed at which the pitch tops out; the controller's forward top speed when 0
    float response = 6.0f;      // how fast pitch and volume settle, per second

    // The pitch and volume a given speed and throttle ask for (no smoothing).
    float targetPitch(float speedKmh, float throttle) const;
    float targetVolume(float speedKmh, float throttle) const;

private:
    float speedFraction(float speedKmh) const;
    float pitch_ = 0.0f;
    float volume_ = 0.0f;
    bool muted_ = false;
};
