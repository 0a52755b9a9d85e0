#pragma once
// The turning car of a loading overlay, 4 degrees a frame backwards about its own z axis.
#include "game/props/OwnAxisSpinner.h"

class lodingcarrotat : public OwnAxisSpinner {
public:
    lodingcarrotat() : OwnAxisSpinner(cs::Vec3(0.0f, 0.0f, 1.0f), -4.0f) {}
};
