#pragma once
// Turns its object slowly about the vertical axis: the show stand of the
// garage's vehicle models. Given the models of every vehicle, it shows the
// player's chosen one, so the main menu's stand shows the car they drive.
#include <vector>

#include "platform/Component.h"

class ModelTurntable : public cs::Component {
public:
    void declare(cs::Fields& f) override;
    void start() override;
    void update() override;

    float degreesPerSecond = 30.0f;
    std::vector<cs::SceneObject*> models;  // in vehicle order; empty: show what the scene shows

private:
    double turnedTo_ = 0.0;  // the backdrop tick the stand last turned at
};
