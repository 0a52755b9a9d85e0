/*
 * Decides which buttons the keys can reach and which of them a step lands on. focusTargets filters
 * a finished layout down to the reachable buttons of one canvas, and stepFocus works on their
 * rectangles alone, answering with an index into the list it was given. Tab steps follow
 * readingOrder, while direction steps score the distances between rectangle centres. Nothing is
 * remembered between calls, so the caller holds the focus itself and must keep its rectangles in
 * the same order as its targets.
 */
#include "engine/ui/UiFocus.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/ui/UiLayout.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"

namespace cs {

namespace {

Vec2 centre(const Vec4& r) { return {r.x + r.z * 0.5f, r.y + r.w * 0.5f}; }

// Window y grows downwards, so Up is negative. Next and Previous have no direction; stepFocus
// answers them before it asks here.
Vec2 direction(FocusStep step) {
    switch (step) {
        case FocusStep::Up: return {0.0f, -1.0f};
        case FocusStep::Down: return {0.0f, 1.0f};
        case FocusStep::Left: return {-1.0f, 0.0f};
        case FocusStep::Right: return {1.0f, 0.0f};
        default: return {0.0f, 0.0f};
    }
}

}  // namespace

std::vector<int> readingOrder(const std::vector<Vec4>& rects) {
    std::vector<int> byY(rects.size());
    for (std::size_t i = 0; i < rects.size(); ++i) byY[i] = static_cast<int>(i);
    std::stable_sort(byY.begin(), byY.end(), [&](int a, int b) { return centre(rects[a]).y < centre(rects[b]).y; });
    std::vector<int> order;
    order.reserve(rects.size());
    std::size_t rowStart = 0;
    while (rowStart < byY.size()) {
        const Vec4& first = rects[byY[rowStart]];
        // The limit comes from the row's first rectangle and does not move as others join, so a
        // slanting column cannot merge into one row. A first rectangle at y 100 with height 40 has
        // its centre at 120 and its limit at 140: a centre at 138 joins, one at 141 starts the
        // next row.
        const float rowLimit = centre(first).y + std::max(first.w, 1.0f) * 0.5f;
        std::size_t rowEnd = rowStart + 1;
        while (rowEnd < byY.size() && centre(rects[byY[rowEnd]]).y <= rowLimit) ++rowEnd;
        std::vector<int> row(byY.begin() + static_cast<long>(rowStart), byY.begin() + static_cast<long>(rowEnd));
        std::stable_sort(row.begin(), row.end(), [&](int a, int b) { return centre(rects[a]).x < centre(rects[b]).x; });
        order.insert(order.end(), row.begin(), row.end());
        rowStart = rowEnd;
    }
    return order;
}

int stepFocus(const std::vector<Vec4>& rects, int current, FocusStep step) {
    if (rects.empty()) return -1;
    const std::vector<int> order = readingOrder(rects);
    const int n = static_cast<int>(rects.size());
    if (current < 0 || current >= n) return step == FocusStep::Previous ? order.back() : order.front();
    if (step == FocusStep::Next || step == FocusStep::Previous) {
        const int at = static_cast<int>(std::find(order.begin(), order.end(), current) - order.begin());
        // Going back is written as n - 1 steps forward so the remainder never turns negative: with
        // four buttons, Previous from position 0 gives (0 + 3) % 4 = 3, the last one.
        const int by = step == FocusStep::Next ? 1 : n - 1;
        return order[static_cast<std::size_t>((at + by) % n)];
    }
    const Vec2 d = direction(step);
    const Vec2 from = centre(rects[static_cast<std::size_t>(current)]);
    // Buttons within 45 degrees of the direction come first; a button further
    // off to the side is taken only when none is (a lone "back" in a corner).
    int best = current;
    bool bestInLine = false;
    float bestScore = std::numeric_limits<float>::max();
    for (int i = 0; i < n; ++i) {
        if (i == current) continue;
        const Vec2 to = centre(rects[static_cast<std::size_t>(i)]) - from;
        const float along = glm::dot(to, d);
        if (along < 1.0f) continue;  // not that way (or level with the focus)
        const float sideways = std::abs(glm::dot(to, Vec2(-d.y, d.x)));
        const bool inLine = sideways <= along;
        const float score = along + 2.0f * sideways;
        // For Right, a button offset by (100, 30) scores 100 + 60 = 160 and beats one at (60, 55),
        // which scores 170. One at (20, 30) scores only 80 but lies outside the 45 degrees, so it
        // loses to both. On equal scores the lower index stays.
        if ((inLine && !bestInLine) || (inLine == bestInLine && score < bestScore)) {
            bestScore = score;
            bestInLine = inLine;
            best = i;
        }
    }
    return best;
}

std::vector<FocusTarget> focusTargets(const UiLayout& layout) {
    std::vector<FocusTarget> found;
    std::vector<int> roots;
    const auto& nodes = layout.nodes();
    for (const UiNode& node : nodes) {
        const Button* b = node.object->get<Button>();
        if (!b || !b->interactable() || !b->isActiveAndEnabled() || node.rect.z <= 0.0f || node.rect.w <= 0.0f)
            continue;
        // Covered buttons (under an open panel) cannot be reached by a finger either.
        if (layout.controlAt(centre(node.rect)) != node.object) continue;
        found.push_back({node.object, node.rect, b->cancel});
        roots.push_back(node.root);
    }
    if (found.empty()) return found;
    // A root is the index of its canvas's node, and canvases are laid out from bottom to top, so
    // the largest index is the topmost canvas that has a reachable button.
    const int top = *std::max_element(roots.begin(), roots.end());
    std::vector<FocusTarget> onTop;
    for (std::size_t i = 0; i < found.size(); ++i)
        if (roots[i] == top) onTop.push_back(found[i]);
    return onTop;
}

}  // namespace cs
