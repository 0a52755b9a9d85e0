#pragma once
// The countdown's view: a camera that flies high over the level from the
// start to the target bay, so the player sees where the drive goes before
// the car is handed over.
#include "platform/Component.h"
#include "platform/Math.h"

class CountdownFlyover : public cs::Component {
public:
    void declare(cs::Fields& f) override;
    void lateUpdate() override;

    // Shows this camera and flies it from above `from` to above `to` in
    // the given seconds, then hides it. Without both ends it stays hidden.
    void fly(const cs::SceneObject* from, const cs::SceneObject* to, float seconds);
    bool flying() const { return left_ > 0.0f; }

    float height = 16.0f;   // metres above the ground it passes over
    float behind = 12.0f;   // metres back along the flight, looking ahead
    float lead = 8.0f;      // how far ahead of the point below it looks

private:
    void place(float share);

    cs::Vec3 from_{0.0f}, to_{0.0f};
    float seconds_ = 0.0f;
    float left_ = 0.0f;
};
