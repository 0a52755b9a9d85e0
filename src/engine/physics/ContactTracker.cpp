#include "engine/physics/ContactTracker.h"

#include <algorithm>
#include <iterator>

namespace cs::physics {

void ContactTracker::finishStep(std::vector<PairKey>& entered, std::vector<PairKey>& exited) {
    std::sort(current_.begin(), current_.end());
    current_.erase(std::unique(current_.begin(), current_.end()), current_.end());
    std::set_difference(current_.begin(), current_.end(), previous_.begin(), previous_.end(),
                        std::back_inserter(entered));
    std::vector<PairKey> gone;
    std::set_difference(previous_.begin(), previous_.end(), current_.begin(), current_.end(),
                        std::back_inserter(gone));
    for (const PairKey& k : gone)
        if (k.kind == PairKind::Trigger) exited.push_back(k);
    previous_.swap(current_);
    current_.clear();
}

}  // namespace cs::physics
