#pragma once
// The on-screen steering wheel: a round control that the finger turns about
// its centre. Its turn, up to maxAngle either way, is the steering of the
// driving controls it belongs to (-1 at full left, 1 at full right); let go,
// it springs back to the centre.
#include "engine/ui/PointerTracker.h"
#include "platform/Component.h"
#include "platform/Math.h"

namespace cs {

class MobileDrivingControls;

class SteeringWheel final : public Component, public PointerTracker {
public:
    void declare(Fields& f) override;
    void start() override;
    void update() override;
    void onDisable() override;

    void fingerDown(int finger, Vec2 p) override;
    void fingerMoved(int finger, Vec2 p) override;
    void fingerUp(int finger) override;

    MobileDrivingControls* controls = nullptr;
    SceneObject* wheel = nullptr;  // the image that turns; this object when empty
    // A UI object on the rim (anchored at the wheel's centre) that goes round
    // with the turn, so the turn shows however the wheel image is drawn.
    SceneObject* mark = nullptr;
    float maxAngle = 135.0f;     // degrees of turn for full steering
    float returnSpeed = 540.0f;  // degrees per second back to the centre once let go

    float angle() const { return angle_; }  // degrees, clockwise on screen
    float steer() const;
    bool held() const { return finger_ != kNoFinger; }

private:
    static constexpr int kNoFinger = -1000000;
    void apply();
    // The finger's bearing about the wheel's centre (degrees, 0 straight up,
    // clockwise), or false when it is too near the centre to tell.
    bool bearing(Vec2 p, float& degrees) const;

    int finger_ = kNoFinger;
    float angle_ = 0.0f;
    float lastBearing_ = 0.0f;
    bool bearingKnown_ = false;
    Vec2 markRest_{0.0f};  // the mark's centre offset at rest
    Vec2 markHalf_{0.0f};
    bool markKnown_ = false;
};

}  // namespace cs
