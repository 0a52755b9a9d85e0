#pragma once
// The order a view's surfaces are drawn in within a batch. A software
// rasteriser pays for every pixel it shades, and shades none that the depth
// test has already rejected: so opaque surfaces go nearest first, and
// floors (flat slabs the eye looks down on: ground, roads, pavements,
// painted lines) after everything else, highest first, since they hide only
// what lies under them. See-through surfaces go farthest first, so that the
// nearer ones blend over the farther.
#include <algorithm>
#include <cstddef>
#include <limits>
#include <vector>

#include "engine/window/RenderItems.h"

namespace cs {

struct DrawRank {
    int group = 0;      // drawn in increasing groups
    float within = 0.0f;  // and increasing values within a group
    bool operator<(const DrawRank& other) const {
        return group != other.group ? group < other.group : within < other.within;
    }
};

// Whether an item is a floor for an eye at that height: a box or plane far
// wider and longer than it is thick, lying flat, with its top below the eye.
// Model pieces never are (only a bounding sphere is known of them).
bool isFloor(const Item& item, float eyeHeight);

DrawRank drawRank(const Item& item, const View& view);

// A batch's key and the rank of its highest floor, gathered from the ranks
// of its items.
struct BatchFloors {
    BatchKey key{};
    bool hasFloor = false;
    float highest = std::numeric_limits<float>::max();  // the least rank within the floors' group
    void add(const DrawRank& rank) {
        if (rank.group != 1) return;
        hasFloor = true;
        highest = std::min(highest, rank.within);
    }
};

// The order batches are drawn in: opaque shapes first; then the wide
// surfaces and floors, which most of the shapes hide: those with no floor
// (long walls) first, then by their highest floor, highest first (a road
// drawn before the paving it lies on hides the paving's pixels from the
// shader); see-through surfaces last. Batches that tie keep their order.
std::vector<std::size_t> batchOrder(const std::vector<BatchFloors>& batches);

}  // namespace cs
