#pragma once
// Which pairs of colliders touch, step by step: a pair that starts touching
// is entered once, a trigger pair that stops is left once. Solids that part
// for only a few steps (a bounce on the springs against a wall) stay one
// contact.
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
    auto operator<=>(const PairKey&) const = default;
};

class ContactTracker {
public:
    // Steps a collision may stay apart and still be the same contact.
    static constexpr std::uint64_t kCollisionGraceSteps = 10;

    void beginStep() { current_.clear(); }
    void touch(const PairKey& key) { current_.push_back(key); }
    // Compares this step's pairs with the last step's, in a fixed order.
    void finishStep(std::vector<PairKey>& entered, std::vector<PairKey>& exited);

private:
    struct Known {
        PairKey key;
        std::uint64_t lastSeen = 0;
        auto operator<=>(const Known&) const = default;
    };
    std::vector<Known> known_;  // sorted by key
    std::vector<PairKey> current_;
    std::uint64_t step_ = 0;
};

}  // namespace cs::physics
