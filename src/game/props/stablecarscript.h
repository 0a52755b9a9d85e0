#pragma once
// A stabiliser before a tight turn of a parking level: the first time the
// player's car drives in, the brake is held for a second of game time and the
// car is squared up to the trigger's own heading, so it enters the turn
// straight and slow. It fires once per level load.
#include "game/props/PlayerVehicleLookup.h"
#include "platform/Component.h"
#include "platform/Sequence.h"

namespace cs {
class MobileDrivingControls;
}

class stablecarscript : public cs::Component {
public:
    static constexpr double kBrakeSeconds = 1.0;

    void declare(cs::Fields& f) override;
    void start() override;
    void onTriggerEnter(cs::SceneObject& other) override;

    cs::Sequence delaybreakrelease();

    cs::SceneObject* Canvasobject = nullptr;  // the driving controls
    cs::SceneObject* playerobject = nullptr;
    cs::MobileDrivingControls* mobilebuttons = nullptr;

private:
    void holdBrake(bool held) const;
    props::PlayerVehicleLookup lookup_{"stablecarscript"};
};
