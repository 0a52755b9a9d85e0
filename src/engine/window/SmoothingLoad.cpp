/*
 * Feeds frame times to a ViewResolution limited to full scale and one step below, and skips frames
 * while a hold counts down.
 */
#include "engine/window/SmoothingLoad.h"

#include <algorithm>

namespace cs {

SmoothingLoad::SmoothingLoad(double budget) : weighed_(1.0f, 1.0f - ViewResolution::kStep, budget) {}

bool SmoothingLoad::frameDrawn(double seconds) {
    if (held_ > 0) {
        --held_;
        return false;
    }
    if (!weighed_.frameDrawn(seconds)) return false;
    on_ = weighed_.scale() >= 1.0f;
    if (!on_) {
        // nextHold_ is never reset, so later holds stay long.
        held_ = nextHold_;
        nextHold_ = std::min(nextHold_ * 2, kLongestHold);
    }
    return true;
}

}  // namespace cs
