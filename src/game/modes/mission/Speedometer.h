#pragma once
// The driving display's speedometer: the player car's speed in whole km/h
// and the gear it is in.
#include "platform/Component.h"

namespace cs {
class Label;
}

class Speedometer : public cs::Component {
public:
    void declare(cs::Fields& f) override;
    void update() override;

    cs::Label* speedtext = nullptr;
    cs::Label* geartext = nullptr;
};
