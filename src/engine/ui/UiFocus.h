#pragma once
// Keyboard and gamepad focus for menus: which buttons can take the focus
// now, and where a direction key or Tab moves it. The geometry is kept in
// plain functions over window-pixel rectangles so it can be checked alone.
#include <vector>

#include "platform/Math.h"

namespace cs {

class SceneObject;
class UiLayout;

enum class FocusStep { Up, Down, Left, Right, Next, Previous };

// Indices of rects in reading order: rows from the top (rectangles whose
// centres lie within half a height of a row's first one share it), each
// row from the left.
std::vector<int> readingOrder(const std::vector<Vec4>& rects);

// The rectangle a step from `current` lands on (-1 for none yet).
// Directions take the nearest rectangle whose centre lies that way, a
// sideways offset counting double, and those within 45 degrees of the
// direction before any further off to the side; when nothing lies that way
// the focus stays. Next and Previous walk the reading order and wrap. With no current
// focus every step but Previous starts at the first in reading order.
// Returns -1 only when rects is empty.
int stepFocus(const std::vector<Vec4>& rects, int current, FocusStep step);

struct FocusTarget {
    SceneObject* object = nullptr;
    Vec4 rect{0.0f};  // window pixels, y down
    bool cancel = false;
};

// The buttons a keyboard or gamepad can reach: active, interactable, not
// covered at their centre by anything drawn over them, and on the topmost
// canvas that has any such button. In drawing order.
std::vector<FocusTarget> focusTargets(const UiLayout& layout);

}  // namespace cs
