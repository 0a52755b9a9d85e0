/*
 * Looks the car up once at the start, then switches its body's drag between two fixed values on
 * press and release. Without a car or a body, both do nothing.
 */
#include "game/props/brake.h"

#include "platform/Fields.h"
#include "platform/Physics.h"
#include "platform/SceneObject.h"

void brake::declare(cs::Fields& f) {
    f.field("Car", Car);
    f.handler("BrakeStart", this, &brake::BrakeStart);
    f.handler("BrakeEnd", this, &brake::BrakeEnd);
}

void brake::start() { Car = lookup_.ofActiveMode(); }

void brake::setDrag(float drag) const {
    if (!Car) return;
    if (auto* body = Car->get<cs::RigidBody>()) body->setDrag(drag);
}

void brake::BrakeStart() { setDrag(kAssistDrag); }

void brake::BrakeEnd() { setDrag(kFreeDrag); }
