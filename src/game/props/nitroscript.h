#pragma once
// Owns the flag that the nitro button is held. The button (OnpointerDown)
// raises and lowers it; the parking spot lowers it when the car parks, so a
// parked car's torque falls back even with a finger still on the button.
#include "platform/Component.h"

class nitroscript : public cs::Component {
public:
    static bool nitroispredded;  // the nitro button is held

    void declare(cs::Fields& f) override;
};
