/*
 * Turns the object towards the parking vehicle found at the start. While that is null, the driven
 * car is looked up anew each frame, so a change of car is followed.
 */
#include "game/props/lookatscript.h"

#include "platform/Fields.h"
#include "platform/SceneObject.h"
#include "platform/Vehicle.h"

void lookatscript::declare(cs::Fields& f) { f.field("Target", Target); }

void lookatscript::start() { Target = lookup_.ofParkingMode(); }

cs::SceneObject* lookatscript::target() const {
    if (Target) return Target;
    cs::CarController* driven = cs::findActivePlayerCar(runtime());
    return driven ? &driven->object() : nullptr;
}

void lookatscript::update() {
    if (const cs::SceneObject* t = target()) object().lookAt(t->position());
}
