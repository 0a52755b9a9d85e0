#pragma once
// A wheel that spins fast on its own x axis, 50 degrees a frame (3000 degrees a second).
#include "game/props/OwnAxisSpinner.h"

class wheelrotate : public OwnAxisSpinner {
public:
    wheelrotate() : OwnAxisSpinner(cs::Vec3(1.0f, 0.0f, 0.0f), 50.0f) {}
};
