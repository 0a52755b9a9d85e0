#include "game/frontend/ControlTypeMarks.h"

#include "game/frontend/MenuHelpers.h"
#include "platform/Fields.h"
#include "platform/Runtime.h"
#include "platform/Vehicle.h"

void ControlTypeMarks::declare(cs::Fields& f) {
    f.field("steeringmark", steeringmark);
    f.field("buttonsmark", buttonsmark);
}

// Read every frame: the control buttons beside the marks change the type.
void ControlTypeMarks::update() {
    const bool steering = runtime().drivingControls().controlType() == cs::ControlType::SteeringWheel;
    menu::show(steeringmark, steering);
    menu::show(buttonsmark, !steering);
}
