#pragma once
// Dust thrown up behind the wheels while the car skids (wheelspin on a
// full-throttle start, wheels locked under hard braking, a tight turn taken
// fast) on any ground, and whenever it drives at speed over loose ground (a
// GroundSurface that says so, under the car). The dust clouds are child
// objects carrying a see-through particle effect; they are shown while the
// car raises dust and a moment longer, so that even a short slide leaves a
// puff behind.
#include <vector>

#include "platform/Component.h"

namespace cs {
class CarController;
class SceneObject;
}  // namespace cs

class WheelDust : public cs::Component {
public:
    // What a frame tells about the car.
    struct Motion {
        float kmh;             // signed road speed now
        float kmhPerSecond;    // its change since the last frame (negative: slowing)
        float gas;             // 0..1
        float steerShare;      // the wheels' angle as a share of full lock, 0..1
        int wheelsOnGround;
        bool onLooseGround = false;
    };
    struct Limits {
        float launchKmh = 12.0f;         // a full-throttle start spins the wheels below this speed
        float brakingKmhPerSecond = 18.0f;
        float brakingFromKmh = 8.0f;     // locked wheels only raise dust while the car still rolls
        float cornerKmh = 20.0f;
        float cornerShare = 0.6f;
        float looseKmh = 15.0f;          // loose ground is thrown up above this speed
    };
    static bool skids(const Motion& motion, const Limits& limits);
    // Whether a frame's motion raises dust: a skid, or speed on loose ground.
    static bool raisesDust(const Motion& motion, const Limits& limits);

    void declare(cs::Fields& f) override;
    void start() override;
    void update() override;

    cs::CarController* car = nullptr;  // the car on this object or above it when not set
    std::vector<cs::SceneObject*> clouds;
    float holdSeconds = 0.4f;
    Limits limits;

private:
    void show(bool shown);
    bool overLooseGround() const;

    float lastKmh_ = 0.0f;
    float sinceDust_ = 1e9f;
    bool shown_ = false;
};
