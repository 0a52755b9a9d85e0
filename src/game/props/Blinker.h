#pragma once
// A warning light: two lamps (red and blue) that take turns, each lit for
// `speed` seconds of game time. Until the first turn ends the lamps stay as
// the scene set them. A frozen game freezes the lights too.
#include "platform/Component.h"
#include "platform/Sequence.h"

class Blinker : public cs::Component {
public:
    void declare(cs::Fields& f) override;
    void start() override;

    cs::Sequence StartBlink();

    float speed = 0.0f;  // seconds per phase; 0 swaps every frame
    cs::SceneObject* red = nullptr;
    cs::SceneObject* blue = nullptr;
};
