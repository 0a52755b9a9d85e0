#pragma once
// A platform that travels along its own x axis and, once it has gone past a
// set line on the world's z axis, jumps back to its start to go round again.
// The line and the start belong to the one level it was built for.
#include "platform/Component.h"
#include "platform/Math.h"

class platformmove : public cs::Component {
public:
    static constexpr float kStepPerFrame = 0.5f;  // metres per 60 Hz frame
    static constexpr float kResetZ = -444.52f;
    static constexpr cs::Vec3 kStart{422.3f, 639.59f, -386.45f};

    void update() override;
};
