#pragma once
// The contacts of a step as the components hear them: read from Bullet's
// contact manifolds once the step is done, compared with the last step's,
// then delivered, the pairs that ended first and those that began after, in
// a fixed order. Handlers run only after the step, never inside it.
#include <vector>

#include "engine/physics/ContactTracker.h"
#include "engine/physics/PhysicsRecords.h"

class btDispatcher;

namespace cs::physics {

class ContactEvents {
public:
    // records: the world's bodies and colliders by id.
    void afterStep(btDispatcher& dispatcher, const std::vector<RecordEntry>& records);

private:
    void collect(btDispatcher& dispatcher);
    static void deliver(const std::vector<PairKey>& pairs, bool entered, const std::vector<RecordEntry>& records);
    static void deliverTrigger(const PairKey& key, bool entered, const std::vector<RecordEntry>& records);
    static void deliverCollision(const PairKey& key, const std::vector<RecordEntry>& records);

    ContactTracker tracker_;
};

}  // namespace cs::physics
