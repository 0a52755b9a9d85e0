#pragma once
// The shape every spinning prop shares: a turn of a fixed number of degrees
// per 60 Hz frame about one of the object's own axes, added to its current
// orientation. The spinners ignore the game's time scale: a turning sign or
// a loading wheel keeps turning while the game stands still.
#include "platform/Component.h"
#include "platform/Math.h"

class OwnAxisSpinner : public cs::Component {
public:
    OwnAxisSpinner(const cs::Vec3& axis, float degreesPerFrame) : axis_(axis), degreesPerFrame_(degreesPerFrame) {}
    void update() override;

private:
    cs::Vec3 axis_;
    float degreesPerFrame_;
};
