// Field declarations of the vehicle package's components. Their driving
// behaviour lives with the physics backend.
#include "platform/Fields.h"
#include "platform/Vehicle.h"

namespace cs {

// The quoted keys are the names scene data uses, so changing one means changing the scenes that
// set it; the member behind it can be renamed freely.
void CarController::declare(Fields& f) {
    f.field("engineTorque", engineTorque);
    f.field("maxBrakeTorque", maxBrakeTorque);
    f.field("maxSteerAngle", maxSteerAngle);
    f.field("maxForwardKmh", maxForwardKmh);
    f.field("maxReverseKmh", maxReverseKmh);
    f.field("wheelbase", wheelbase);
    f.field("wheelRadius", wheelRadius);
    f.field("suspensionRest", suspensionRest);
    f.field("wheels", wheels);
    // Registering the methods by name lets a button's click binding reach them: readBinding
    // refuses a method that findHandler doesn't know.
    f.handler("gearUp", this, &CarController::gearUp);
    f.handler("gearDown", this, &CarController::gearDown);
}

void HoldButton::declare(Fields& f) { f.field("held", held); }

void MobileDrivingControls::declare(Fields& f) {
    f.field("gasButton", gasButton);
    f.field("brakeButton", brakeButton);
    f.field("leftButton", leftButton);
    f.field("rightButton", rightButton);
    f.field("touchLayout", touchLayout);
    f.field("steeringLayout", steeringLayout);
}

void TopDownCamera::declare(Fields& f) {
    f.field("height", height);
    f.field("smoothing", smoothing);
}

// The target is a field like the numbers, so the scene chooses what this camera works with.
void DrivingCamera::declare(Fields& f) {
    f.field("target", target);
    f.field("distance", distance);
    f.field("height", height);
    f.field("lookAhead", lookAhead);
    f.field("turnLead", turnLead);
    f.field("reverseView", reverseView);
    f.field("smoothing", smoothing);
}

}  // namespace cs
