/*
 * Pressing and releasing the button set the shared flag nitroscript::nitroispredded, and update
 * raises or lowers the car's engine torque by that flag. start has to find the car and note its
 * own torque first, because both the ceiling and the way back down are measured from it.
 */
#include "game/props/OnpointerDown.h"

#include <algorithm>

#include "game/props/nitroscript.h"
#include "platform/Audio.h"
#include "platform/Fields.h"
#include "platform/SceneObject.h"
#include "platform/Vehicle.h"

void OnpointerDown::declare(cs::Fields& f) {
    f.field("nosaudio", nosaudio);
    f.field("Canvasobject", Canvasobject);
    f.field("playerobject", playerobject);
    f.field("mobilebuttons", mobilebuttons);
    f.field("playercarControl", playercarControl);
}

void OnpointerDown::start() {
    playerobject = lookup_.ofActiveMode();
    playercarControl = playerobject ? playerobject->get<cs::CarController>() : nullptr;
    mobilebuttons = Canvasobject ? Canvasobject->get<cs::MobileDrivingControls>() : nullptr;
    // A car reporting no positive torque leaves the default of 6000 in place, so the ratio in
    // update stays above zero.
    if (playercarControl && playercarControl->engineTorque > 0.0f) configuredTorque_ = playercarControl->engineTorque;
}

void OnpointerDown::holdGas(bool held) const {
    if (mobilebuttons && mobilebuttons->gasButton) mobilebuttons->gasButton->held = held;
}

void OnpointerDown::onPointerDown() {
    if (nosaudio) nosaudio->play();
    holdGas(true);
    nitroscript::nitroispredded = true;
}

void OnpointerDown::onPointerUp() {
    if (nosaudio) nosaudio->stop();
    holdGas(false);
    nitroscript::nitroispredded = false;
}

void OnpointerDown::update() {
    if (!playerobject || !playerobject->activeInHierarchy() || !playercarControl) return;
    // A car built with 3000 gets a ratio of 0.5: it climbs by 50 a frame to 4500, in thirty frames
    // like the tuned car.
    const float ratio = configuredTorque_ / kTunedTorque;
    float& torque = playercarControl->engineTorque;
    if (nitroscript::nitroispredded) {
        if (torque < kTunedCeiling * ratio) torque += kTunedStep * ratio;
    } else if (torque > configuredTorque_) {
        // Down to the car's own and no lower, whatever the steps added up to.
        torque = std::max(configuredTorque_, torque - kTunedStep * ratio);
    }
}
