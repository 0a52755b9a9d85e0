#include "game/props/MirrorSensor.h"

#include "game/core/SceneSteps.h"
#include "platform/SceneObject.h"

void MirrorSensor::fixedUpdate() {
    // A kinematic body goes only where code puts it: put it where the car has
    // carried it, before every step.
    object().setLocalPosition(object().localPosition());
}

void MirrorSensor::onTriggerEnter(cs::SceneObject& other) {
    if (other.hasTag("hurdle")) steps::show(mirrorView());
}

void MirrorSensor::onTriggerExit(cs::SceneObject& /*other*/) { steps::hide(mirrorView()); }
