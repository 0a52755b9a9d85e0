#pragma once
// What hides the sky in a view: the large flat faces of its opaque boxes
// and planes (the ground, roads, yards, a deck overhead). A software
// rasteriser pays for the depth test of every sky pixel drawn behind them,
// which looking down at the ground is a whole screen's worth for nothing;
// the sky's grid leaves out the cells that one such face fills.
//
// A cell of the screen is filled by a face when the rays through all four
// of its corners meet that face between the near and far planes, a margin
// of a few pixels inside its edges: the rays through a rectangle of the
// screen meet a plane in the convex hull of where its corner rays meet it.
#include <cstdint>
#include <vector>

#include "engine/window/RenderItems.h"

namespace cs {

class SkyCover {
public:
    // The most faces weighed, the largest first.
    static constexpr std::size_t kMostFaces = 12;

    // Hides nothing.
    SkyCover() = default;
    // The faces of the items that may hide the sky in a view drawn at that
    // size in pixels.
    SkyCover(const std::vector<Item>& items, const View& view, int width, int height);

    // The faces (bit i: face i) that the ray through the clip-space point
    // (x, y) meets within the view's depth and inside their edges.
    std::uint32_t facesMet(float x, float y) const;
    bool empty() const { return faces_.empty(); }

private:
    // A face at local height level of a unit box or plane, in its own
    // space: the ray from the near to the far plane through clip-space
    // (x, y) runs from near + x nearX + y nearY over the span
    // span + x spanX + y spanY.
    struct Face {
        Vec3 near, nearX, nearY;
        Vec3 span, spanX, spanY;
        float level;
        float outward;  // +1: met from above, -1: from below
    };
    // The view's rays: their near and far points lie on planes, so they
    // move evenly with x and y, and three rays give them all. The same for
    // every face, so worked out once per view.
    struct Rays {
        explicit Rays(const Mat4& inverseViewProj);
        Vec3 near0, far0, nearX, nearY, farX, farY;
    };
    // toLocal: the inverse of the shape's model matrix.
    void add(const Mat4& toLocal, float level, float outward, const Rays& rays);

    std::vector<Face> faces_;
    Vec2 margin_{0.0f};  // clip-space size of the margin along x and y
};

}  // namespace cs
