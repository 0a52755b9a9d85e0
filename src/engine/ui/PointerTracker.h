#pragma once
// A control that follows its finger across the screen (a steering wheel)
// hears where the finger is, besides the plain press and release every
// control gets. The UI sends a finger's moves to the control it went down on,
// wherever the finger goes afterwards.
#include "platform/Math.h"

namespace cs {

class PointerTracker {
public:
    virtual ~PointerTracker() = default;
    // p in window pixels (y down).
    virtual void fingerDown(int finger, Vec2 p) = 0;
    virtual void fingerMoved(int finger, Vec2 p) = 0;
    // Lifted, or cancelled (focus lost, the control went away).
    virtual void fingerUp(int finger) = 0;
};

}  // namespace cs
