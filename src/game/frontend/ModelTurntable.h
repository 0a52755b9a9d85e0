#pragma once
// Turns its object slowly about the vertical axis: the show stand of the
// garage's vehicle models.
#include "platform/Component.h"

class ModelTurntable : public cs::Component {
public:
    void declare(cs::Fields& f) override;
    void start() override;
    void update() override;

    float degreesPerSecond = 30.0f;

private:
    double turnedTo_ = 0.0;  // the backdrop tick the stand last turned at
};
