#pragma once
// A turntable or a revolving platform, turning 0.1 degrees a frame about its own y axis (6 degrees a second).
#include "game/props/OwnAxisSpinner.h"

class platform_rotate : public OwnAxisSpinner {
public:
    platform_rotate() : OwnAxisSpinner(cs::Vec3(0.0f, 1.0f, 0.0f), 0.1f) {}
};
