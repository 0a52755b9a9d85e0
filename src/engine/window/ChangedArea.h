#pragma once
// The part of a still view that must be drawn again when some of what it
// shows has moved (the garage's turntable, a menu's spinning sign): the
// screen rectangle around where each changed thing was and where it is now.
#include <cstddef>
#include <optional>
#include <vector>

#include "engine/window/RenderItems.h"

namespace cs {

// Framebuffer pixels, from the bottom-left corner as GL counts them.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
    bool operator==(const PixelRect&) const = default;
};

// A model's piece with more vertices than this (and a box) is bounded by its
// box's corners; one with fewer by its vertices, more tightly.
inline constexpr std::size_t kVerticesBoundedByBox = 2048;

// The rectangle of a width x height view that covers every item that differs
// between the two lists (slot by slot); an empty rectangle when none does,
// nullopt when the whole view must be drawn (the lists differ in length, or
// a changed item reaches behind the camera).
std::optional<PixelRect> changedArea(const std::vector<Item>& before, const std::vector<Item>& now, const View& view,
                                     int width, int height);

// Where a turned sky can show in a width x height view of these items: the
// rows above those that an opaque ground plane covers from edge to edge
// (the whole view when no ground covers its bottom corners).
PixelRect skyArea(const std::vector<Item>& items, const View& view, int width, int height);

}  // namespace cs
