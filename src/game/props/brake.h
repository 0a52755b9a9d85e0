#pragma once
// The brake assist: while its on-screen control is held the car's body meets
// heavy air resistance, so it sheds speed without locking the wheels. The
// control's press and release call BrakeStart and BrakeEnd (a finger on the
// control does so directly; a button may also bind them).
#include "game/props/PlayerVehicleLookup.h"
#include "platform/Component.h"

class brake : public cs::Component {
public:
    static constexpr float kAssistDrag = 1.0f;
    static constexpr float kFreeDrag = 0.01f;

    void declare(cs::Fields& f) override;
    void start() override;
    void onPointerDown() override { BrakeStart(); }
    void onPointerUp() override { BrakeEnd(); }

    void BrakeStart();
    void BrakeEnd();

    cs::SceneObject* Car = nullptr;

private:
    void setDrag(float drag) const;
    props::PlayerVehicleLookup lookup_{"brake"};
};
