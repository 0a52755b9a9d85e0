#pragma once
// Marks the driving-control choice in force (steering wheel or left and
// right buttons) on a pair of option buttons, so a panel that offers the
// choice always shows which one is picked, however it was picked.
#include "platform/Component.h"

class ControlTypeMarks : public cs::Component {
public:
    void declare(cs::Fields& f) override;
    void onEnable() override { update(); }
    void update() override;

    cs::SceneObject* steeringmark = nullptr;
    cs::SceneObject* buttonsmark = nullptr;
};
