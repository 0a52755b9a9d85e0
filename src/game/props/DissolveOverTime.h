#pragma once
// An object that dissolves and comes back, such as a gate that opens by
// fading: the "_Cutoff" of its own material follows a sine of game time
// from 0 up to 1 and down to -1; at 0 and below nothing is cut away.
#include "platform/Component.h"

namespace cs {
class MeshRenderer;
}

class DissolveOverTime : public cs::Component {
public:
    void declare(cs::Fields& f) override;
    void start() override;
    void update() override;

    cs::MeshRenderer* meshRenderer = nullptr;
    float speed = 0.5f;  // radians per second
    float t = 0.0f;      // the wave's clock, seconds
};
