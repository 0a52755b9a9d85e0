#include "engine/window/ViewResolution.h"

#include <algorithm>
#include <cmath>

namespace cs {

namespace {
// Below this share of the budget the view is drawn finer again: far enough
// under it that one step up does not go straight back over.
constexpr double kRoomToGrow = 0.75;
}  // namespace

ViewResolution::ViewResolution(float highest, float lowest, double budget)
    : highest_(highest), lowest_(std::min(lowest, highest)), scale_(highest), budget_(budget) {}

bool ViewResolution::frameDrawn(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0.0) return false;
    recent_[count_++] = seconds;
    if (count_ < kWindow) return false;
    count_ = 0;
    // The median: a stall of the machine now and then does not blur the view.
    std::nth_element(recent_.begin(), recent_.begin() + kWindow / 2, recent_.end());
    const double typical = recent_[kWindow / 2];
    const float before = scale_;
    if (typical > budget_) scale_ = std::max(lowest_, scale_ - kStep);
    else if (typical < budget_ * kRoomToGrow) scale_ = std::min(highest_, scale_ + kStep);
    return scale_ != before;
}

}  // namespace cs
