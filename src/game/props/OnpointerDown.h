#pragma once
// The nitro button. While a finger holds it the car accelerates as if the
// gas pedal were held, its engine torque climbs a step every frame to half as
// much again as the car's own, and the nitro sound plays. Once it is let go
// (or the car parks) the torque steps back down to the car's own.
//
// The steps and the ceiling are those of a car tuned to 6000: 100 a frame up
// to 9000. A car tuned otherwise keeps the same proportions, so nitro takes
// the same thirty frames on every car and never leaves a weak car stronger,
// or a strong one weaker, than it was built.
#include "game/props/PlayerVehicleLookup.h"
#include "platform/Component.h"

namespace cs {
class AudioSource;
class CarController;
class MobileDrivingControls;
}  // namespace cs

class OnpointerDown : public cs::Component {
public:
    static constexpr float kTunedTorque = 6000.0f;
    static constexpr float kTunedCeiling = 9000.0f;
    static constexpr float kTunedStep = 100.0f;

    void declare(cs::Fields& f) override;
    void start() override;
    void update() override;
    void onPointerDown() override;
    void onPointerUp() override;

    cs::AudioSource* nosaudio = nullptr;
    cs::SceneObject* Canvasobject = nullptr;  // the driving controls
    cs::SceneObject* playerobject = nullptr;
    cs::MobileDrivingControls* mobilebuttons = nullptr;
    cs::CarController* playercarControl = nullptr;

    // The torque the car was built with, taken when the button first shows.
    float configuredTorque() const { return configuredTorque_; }

private:
    void holdGas(bool held) const;
    float configuredTorque_ = kTunedTorque;
    props::PlayerVehicleLookup lookup_{"OnpointerDown"};
};
