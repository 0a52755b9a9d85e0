#pragma once
// Which pairs of colliders touch, step by step: a pair that starts touching
// is entered once, a trigger pair that stops is left once.
#include <compare>
#include <cstdint>
#include <vector>

namespace cs::physics {

enum class PairKind : std::uint8_t { Trigger, Collision };

// lo < hi are the ids of the two ends (colliders for triggers; bodies or
// static colliders for collisions).
struct PairKey {
    int lo = 0;
    int hi = 0;
    PairKind kind = PairKind::Trigger;
    static PairKey of(int a, int b, PairKind kind) { return a < b ? PairKey{a, b, kind} : PairKey{b, a, kind}; }
    bool involves(int id) const { return lo == id || hi == id; }
    auto operator<=>(const PairKey&) const = default;
};

class ContactTracker {
public:
    void beginStep() { current_.clear(); }
    void touch(const PairKey& key) { current_.push_back(key); }
    // Compares this step's pairs with the last step's, in a fixed order.
    void finishStep(std::vector<PairKey>& entered, std::vector<PairKey>& exited);
    void clear() { previous_.clear(); current_.clear(); }
    const std::vector<PairKey>& touching() const { return previous_; }

private:
    std::vector<PairKey> previous_;
    std::vector<PairKey> current_;
};

}  // namespace cs::physics
