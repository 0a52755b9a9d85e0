#pragma once
// The nitro button. For now it only carries the class-wide held flag, which
// the parking spot clears when the vehicle parks.
#include "platform/Component.h"

class nitroscript : public cs::Component {
public:
    static bool nitroispredded;  // the nitro button is held

    void declare(cs::Fields& f) override;
};
