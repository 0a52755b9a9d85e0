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

// Screen bounds of what the items cover, in pixels (x right, y up).
class Bounds {
public:
    Bounds(const View& view, int width, int height)
        : viewProj_(view.projection * view.view), width_(static_cast<float>(width)),
          height_(static_cast<float>(height)) {}
    // False when part of the item lies behind the camera.
    bool add(const Item& item) { return item.mesh ? addMesh(*item.mesh, item.instance.model) : addBox(item.instance.model); }
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;

private:
    void addPixel(float ndcX, float ndcY) {
        const float x = (ndcX * 0.5f + 0.5f) * width_, y = (ndcY * 0.5f + 0.5f) * height_;
        x0 = std::min(x0, x), y0 = std::min(y0, y);
        x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
    // A shape lies within its own unit box (-0.5..0.5 on each axis).
    bool addBox(const Mat4& model) { return addCorners(MeshBox{Vec3(-0.5f), Vec3(0.5f)}, model); }
    bool addCorners(const MeshBox& box, const Mat4& model) {
        const Mat4 toClip = viewProj_ * model;
        for (int corner = 0; corner < 8; ++corner) {
            const Vec3 at{corner & 1 ? box.high.x : box.low.x, corner & 2 ? box.high.y : box.low.y,
                          corner & 4 ? box.high.z : box.low.z};
            const Vec4 clip = toClip * Vec4(at, 1.0f);
            if (clip.w <= 1e-4f) return false;
            addPixel(clip.x / clip.w, clip.y / clip.w);
        }
        return true;
    }
    // A model's piece by its own vertices: its bounding sphere would span
    // several times the pixels of a car seen from the side, and even its box
    // a fifth more than the turntable car covers. Only a piece heavy enough
    // that going through its vertices would cost more than drawing the
    // looser part is bounded by its box's corners. Its coarse copy keeps a
    // subset of these vertices, so it lies within the same bounds.
    bool addMesh(const MeshData& mesh, const Mat4& model) {
        if (mesh.box && mesh.vertices.size() > kVerticesBoundedByBox) return addCorners(*mesh.box, model);
        const Mat4 toClip = viewProj_ * model;
        for (const Vertex& vertex : mesh.vertices) {
            const Vec4 clip = toClip * Vec4(vertex.position, 1.0f);
            if (clip.w <= 1e-4f) return false;
            addPixel(clip.x / clip.w, clip.y / clip.w);
        }
        return true;
    }

    Mat4 viewProj_;
    float width_, height_;
};

// Whether the ray through a point of the screen (in pixels, y up) meets the
// ground plane within its edges and in front of the far plane.
class GroundHit {
public:
    GroundHit(const Mat4& viewProj, int width, int height)
        : inverse_(glm::inverse(viewProj)), width_(width), height_(height) {}
    bool meets(const Item& ground, float x, float y) const {
        const Vec2 ndc{x / static_cast<float>(width_) * 2.0f - 1.0f, y / static_cast<float>(height_) * 2.0f - 1.0f};
        const Vec4 nearPoint = inverse_ * Vec4(ndc, -1.0f, 1.0f), farPoint = inverse_ * Vec4(ndc, 1.0f, 1.0f);
        const Mat4 toLocal = glm::inverse(ground.instance.model);
        const Vec3 from = Vec3(toLocal * (nearPoint / nearPoint.w));
        const Vec3 along = Vec3(toLocal * (farPoint / farPoint.w)) - from;
        if (std::abs(along.y) < 1e-9f) return false;
        const float t = -from.y / along.y;  // 0 at the near plane, 1 at the far one
        const Vec3 hit = from + t * along;
        return t > 0.0f && t < 0.999f && std::abs(hit.x) <= 0.5f && std::abs(hit.z) <= 0.5f;
    }

private:
    Mat4 inverse_;
    int width_, height_;
};

bool opaqueGround(const Item& item) {
    return item.shape == MeshShape::Plane && !item.mesh && !item.key.transparent && !item.key.dissolve;
}

}  // namespace

PixelRect skyArea(const std::vector<Item>& items, const View& view, int width, int height) {
    const PixelRect whole{0, 0, width, height};
    const GroundHit rays(view.projection * view.view, width, height);
    const auto w = static_cast<float>(width);
    for (const Item& ground : items) {
        if (!opaqueGround(ground) || !rays.meets(ground, 0.0f, 0.0f) || !rays.meets(ground, w, 0.0f)) continue;
        // The screen maps onto the plane projectively, so a row whose ends
        // both meet it bounds, with the bottom corners, a region it covers
        // whole. The highest such row: rays rise towards the horizon.
        int covered = 0, open = height;
        while (open - covered > 1) {
            const int row = (covered + open) / 2;
            const auto y = static_cast<float>(row);
            (rays.meets(ground, 0.0f, y) && rays.meets(ground, w, y) ? covered : open) = row;
        }
        // A couple of rows' margin for the plane's antialiased far edge.
        const int from = std::max(covered - 2, 0);
        return {0, from, width, height - from};
    }
    return whole;
}

std::optional<PixelRect> changedArea(const std::vector<Item>& before, const std::vector<Item>& now, const View& view,
                                     int width, int height) {
    if (before.size() != now.size()) return std::nullopt;
    Bounds b(view, width, height);
    bool any = false;
    for (std::size_t i = 0; i < now.size(); ++i) {
        if (sameItem(before[i], now[i])) continue;
        if (!b.add(before[i]) || !b.add(now[i])) return std::nullopt;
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
