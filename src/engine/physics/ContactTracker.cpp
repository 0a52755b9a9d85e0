/*
 * Merges this step's sorted pairs with the sorted pairs known from before in one pass: a pair only
 * in the new list is entered, a trigger pair only in the old one is exited. The result is built in
 * key order, which the next merge relies on.
 */
#include "engine/physics/ContactTracker.h"

#include <algorithm>

namespace cs::physics {

void ContactTracker::finishStep(std::vector<PairKey>& entered, std::vector<PairKey>& exited) {
    ++step_;
    std::sort(current_.begin(), current_.end());
    current_.erase(std::unique(current_.begin(), current_.end()), current_.end());
    std::vector<Known> next;
    next.reserve(current_.size() + known_.size());
    auto k = known_.begin();
    for (const PairKey& key : current_) {
        for (; k != known_.end() && k->key < key; ++k) {
            // A collision last seen in step 5 is kept through step 15 and dropped in step 16
            // without an exit, unless it touches again by then.
            if (k->key.kind == PairKind::Collision && step_ - k->lastSeen <= kCollisionGraceSteps)
                next.push_back(*k);
            else if (k->key.kind == PairKind::Trigger)
                exited.push_back(k->key);
        }
        if (k != known_.end() && k->key == key)
            ++k;
        else
            entered.push_back(key);
        next.push_back({key, step_});
    }
    for (; k != known_.end(); ++k) {
        if (k->key.kind == PairKind::Collision && step_ - k->lastSeen <= kCollisionGraceSteps)
            next.push_back(*k);
        else if (k->key.kind == PairKind::Trigger)
            exited.push_back(k->key);
    }
    known_.swap(next);
    current_.clear();
}

}  // namespace cs::physics
