#pragma once
// Keeps its object (a marshal, a camera on a pole, an arrow) turned towards
// the player's vehicle. The vehicle is the parking controller's; in a scene
// without one it faces whichever player vehicle is being driven.
#include "game/props/PlayerVehicleLookup.h"
#include "platform/Component.h"

class lookatscript : public cs::Component {
public:
    void declare(cs::Fields& f) override;
    void start() override;
    void update() override;

    cs::SceneObject* Target = nullptr;

private:
    cs::SceneObject* target() const;
    props::PlayerVehicleLookup lookup_{"lookatscript"};
};
