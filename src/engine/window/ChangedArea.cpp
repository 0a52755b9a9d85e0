#include "engine/window/ChangedArea.h"

#include <algorithm>
#include <cmath>

namespace cs {

namespace {

bool sameItem(const Item& a, const Item& b) {
    return a.instance.model == b.instance.model && a.instance.color == b.instance.color &&
           a.instance.params == b.instance.params && a.shape == b.shape && a.key == b.key && a.mesh == b.mesh &&
           a.coarse == b.coarse && a.live == b.live;
}

// Screen bounds of the box around the item's bounding sphere, in pixels
// (x right, y up); false when part of it lies behind the camera.
struct Bounds {
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
};
bool addItem(const Item& item, const Mat4& viewProj, int width, int height, Bounds& b) {
    for (int corner = 0; corner < 8; ++corner) {
        const Vec3 offset{corner & 1 ? item.bound : -item.bound, corner & 2 ? item.bound : -item.bound,
                          corner & 4 ? item.bound : -item.bound};
        const Vec4 clip = viewProj * Vec4(item.centre + offset, 1.0f);
        if (clip.w <= 1e-4f) return false;
        const float x = (clip.x / clip.w * 0.5f + 0.5f) * static_cast<float>(width);
        const float y = (clip.y / clip.w * 0.5f + 0.5f) * static_cast<float>(height);
        b.x0 = std::min(b.x0, x), b.y0 = std::min(b.y0, y);
        b.x1 = std::max(b.x1, x), b.y1 = std::max(b.y1, y);
    }
    return true;
}

}  // namespace

std::optional<PixelRect> changedArea(const std::vector<Item>& before, const std::vector<Item>& now, const View& view,
                                     int width, int height) {
    if (before.size() != now.size()) return std::nullopt;
    const Mat4 viewProj = view.projection * view.view;
    Bounds b;
    bool any = false;
    for (std::size_t i = 0; i < now.size(); ++i) {
        if (sameItem(before[i], now[i])) continue;
        if (!addItem(before[i], viewProj, width, height, b) || !addItem(now[i], viewProj, width, height, b))
            return std::nullopt;
        any = true;
    }
    if (!any) return PixelRect{};
    // A pixel's margin for the edges' antialiasing and rounding.
    const int x0 = std::clamp(static_cast<int>(std::floor(b.x0)) - 2, 0, width);
    const int y0 = std::clamp(static_cast<int>(std::floor(b.y0)) - 2, 0, height);
    const int x1 = std::clamp(static_cast<int>(std::ceil(b.x1)) + 2, 0, width);
    const int y1 = std::clamp(static_cast<int>(std::ceil(b.y1)) + 2, 0, height);
    if (x1 <= x0 || y1 <= y0) return PixelRect{};  // all of it off screen
    return PixelRect{x0, y0, x1 - x0, y1 - y0};
}

}  // namespace cs
