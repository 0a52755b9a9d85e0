#pragma once
// Snow that settles on an object and melts again in a slow wave: the
// "_SnowAmount" of the object's own material swings between 0 and 1 along a
// sine of game time. It starts bare, at the wave's low point.
#include "platform/Component.h"

namespace cs {
class MeshRenderer;
}

class SnowOverTime : public cs::Component {
public:
    // Where the wave starts: just short of three quarters of a turn, where
    // the sine is practically -1.
    static constexpr float kStartPhase = 4.71f;

    void declare(cs::Fields& f) override;
    void start() override;
    void update() override;

    cs::MeshRenderer* meshRenderer = nullptr;
    float speed = 0.6f;     // radians per second; must not be 0
    float totalTime = 0.0f;  // the wave's clock, seconds

private:
    bool usable_ = false;
};
