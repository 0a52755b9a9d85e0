#pragma once
// The order a view's surfaces are drawn in within a batch. A software
// rasteriser pays for every pixel it shades, and shades none that the depth
// test has already rejected: so opaque surfaces go nearest first, and
// floors (flat slabs the eye looks down on: ground, roads, pavements,
// painted lines) after everything else, highest first, since they hide only
// what lies under them. See-through surfaces go farthest first, so that the
// nearer ones blend over the farther.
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

}  // namespace cs
