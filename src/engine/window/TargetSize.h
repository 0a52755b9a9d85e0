#pragma once
// The size a camera's target is drawn at: within the box the renderer
// allows targets, and of the shape the picture is shown at on screen, so
// that a wide mirror frame shows a wider view instead of a squashed one.
namespace cs {

struct TargetSize {
    int width = 0;
    int height = 0;
    bool operator==(const TargetSize&) const = default;
};

// The largest size of the shown width-to-height ratio that fits the box;
// the box itself for a ratio that is not a positive number. Neither side
// drops below kSmallestSide pixels.
TargetSize targetSizeFor(float shownAspect, TargetSize box);

inline constexpr int kSmallestSide = 16;

}  // namespace cs
