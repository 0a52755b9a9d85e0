/*
 * On the player's entry, holds the on-screen brake, turns the vehicle to the trigger's rotation
 * and disables the trigger's collider, while a timed sequence lets the brake go.
 */
#include "game/props/stablecarscript.h"

#include "platform/Fields.h"
#include "platform/Physics.h"
#include "platform/SceneObject.h"
#include "platform/Vehicle.h"

void stablecarscript::declare(cs::Fields& f) {
    f.field("Canvasobject", Canvasobject);
    f.field("playerobject", playerobject);
    f.field("mobilebuttons", mobilebuttons);
    f.sequence("delaybreakrelease", this, &stablecarscript::delaybreakrelease);
}

void stablecarscript::start() {
    // Replaces whatever scene data put in playerobject; both pointers may end up null, and the
    // later steps check for that.
    playerobject = lookup_.ofParkingMode();
    mobilebuttons = Canvasobject ? Canvasobject->get<cs::MobileDrivingControls>() : nullptr;
}

void stablecarscript::holdBrake(bool held) const {
    if (mobilebuttons && mobilebuttons->brakeButton) mobilebuttons->brakeButton->held = held;
}

void stablecarscript::onTriggerEnter(cs::SceneObject& other) {
    auto* collider = object().get<cs::BoxCollider>();
    // A car with several colliders may report more than one entry in a step.
    if (!other.hasTag("Player") || (collider && !collider->enabled())) return;
    holdBrake(true);
    // The wait runs as a sequence, so this handler returns at once with the brake still held.
    startSequence("delaybreakrelease", delaybreakrelease());
    if (playerobject) playerobject->setRotation(object().rotation());
    // Later entries now fail the enabled check above, which is what limits the trigger to one use.
    if (collider) collider->setEnabled(false);
}

cs::Sequence stablecarscript::delaybreakrelease() {
    co_await cs::waitSeconds(kBrakeSeconds);
    holdBrake(false);
}
