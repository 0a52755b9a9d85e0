#pragma once
// Whether the edge smoothing may stay on, from how long recent frames took
// to draw: it is the first thing to give way when they run over budget.
// Weighed as the view's size is (ViewResolution: the median of a window of
// frames, back only with room to spare), and once it has given way it stays
// off for a while before frames are weighed again, twice as long each time,
// so that a frame time near the budget does not switch it on and off every
// third of a second.
#include <cstddef>

#include "engine/window/ViewResolution.h"

namespace cs {

class SmoothingLoad {
public:
    // Frames it stays off after giving way the first time, and at most.
    static constexpr std::size_t kFirstHold = ViewResolution::kWindow * 3;
    static constexpr std::size_t kLongestHold = 1200;

    explicit SmoothingLoad(double budget);
    bool on() const { return on_; }
    // The time one frame that drew the 3D view took; true when it turned
    // the smoothing on or off.
    bool frameDrawn(double seconds);

private:
    // At its highest the smoothing is on, one step down off.
    ViewResolution weighed_;
    std::size_t held_ = 0;
    std::size_t nextHold_ = kFirstHold;
    bool on_ = true;
};

}  // namespace cs
