#pragma once
// Parking sensors in the bumpers: as any solid body comes within range of
// the front or the rear, bars light up on the display (one, two, three as it
// nears) and a pip sounds, faster the nearer it is, until it is a steady
// tone at the last few centimetres. Quiet above a parking pace.
#include <vector>

#include "platform/Component.h"

namespace cs {
class AudioSource;
class CarController;
class SceneObject;
}  // namespace cs

class ParkingSensors : public cs::Component {
public:
    // Bars lit for a body at this distance (metres) in a sensor's range.
    static int barsFor(float distance, float range);
    // Seconds between pips for the nearest body; 0 for a steady tone.
    static float pipInterval(float distance, float range);

    void declare(cs::Fields& f) override;
    void update() override;

    std::vector<cs::SceneObject*> frontbars;  // nearest-first lit last: bar 1 lights first
    std::vector<cs::SceneObject*> rearbars;
    cs::AudioSource* beep = nullptr;
    float range = 1.5f;
    float quietAboveKmh = 15.0f;

    // The nearest bodies found in the last update (range + 1 when none).
    float frontDistance() const { return front_; }
    float rearDistance() const { return rear_; }

private:
    float nearest(const cs::CarController& car, bool front) const;
    void light(const std::vector<cs::SceneObject*>& bars, int lit) const;
    void pip(float distance);

    float front_ = 0.0f;
    float rear_ = 0.0f;
    float sinceBeep_ = 0.0f;
};
