#pragma once
// What a piece of driveable ground is made of, on the object carrying its
// collider: loose ground (the gravel of an industrial yard) is thrown up
// behind the wheels of a car driving over it at speed. Ground without one is
// firm.
#include "platform/Component.h"

class GroundSurface : public cs::Component {
public:
    void declare(cs::Fields& f) override;

    bool loose = false;
};
