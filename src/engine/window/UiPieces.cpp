#include "engine/window/UiPieces.h"

#include <algorithm>
#include <cmath>

namespace cs {

namespace {

// Pixels inside the edge where the coverage is whole: the rounded edge's
// coverage is one wherever the edge lies at least half a pixel away.
constexpr float kMargin = 1.0f;

bool whole(float v) { return std::abs(v - std::round(v)) < 1e-3f; }

// A quad without rounded corners whose sides lie on pixel boundaries
// covers each pixel wholly or not at all.
bool pixelAligned(const UiQuad& q) {
    return q.turn == 0.0f && q.radius <= 0.0f && whole(q.rect.x) && whole(q.rect.y) && whole(q.rect.z) && whole(q.rect.w);
}

void add(std::vector<UiPiece>& out, float x0, float y0, float x1, float y1, UiFill fill) {
    if (x1 > x0 && y1 > y0) out.push_back({{x0, y0, x1, y1}, fill});
}

// An axis-aligned box round the quad (turned, with a pixel's margin).
Vec4 bounds(const UiQuad& q) {
    const Vec2 size{q.rect.z, q.rect.w};
    const Vec2 centre = Vec2(q.rect.x, q.rect.y) + 0.5f * size;
    const float c = std::abs(std::cos(q.turn)), s = std::abs(std::sin(q.turn));
    const Vec2 half = 0.5f * Vec2(c * size.x + s * size.y, s * size.x + c * size.y) + Vec2(1.0f);
    return {centre.x - half.x, centre.y - half.y, centre.x + half.x, centre.y + half.y};
}

bool overlap(const Vec4& a, const Vec4& b) { return a.x < b.z && b.x < a.z && a.y < b.w && b.y < a.w; }

}  // namespace

void quadPieces(const UiQuad& q, std::vector<UiPiece>& out) {
    const float w = q.rect.z, h = q.rect.w;
    const UiFill inner = q.texture ? UiFill::Textured : UiFill::Plain;
    if (pixelAligned(q)) {
        add(out, 0.0f, 0.0f, w, h, inner);
        return;
    }
    // The corner radius as the shaped program takes it, and the rim's
    // depth at the corners.
    const float r = std::min(std::max(q.radius, 0.0f), 0.5f * std::min(w, h));
    const float m = kMargin, c = std::max(r, m);
    if (q.turn != 0.0f || w < 2.0f * c || h < 2.0f * c) {
        add(out, 0.0f, 0.0f, w, h, UiFill::Shaped);
        return;
    }
    // The inside: a band across between the corners, and one above and
    // one below it between the corners.
    add(out, m, c, w - m, h - c, inner);
    add(out, c, m, w - c, c, inner);
    add(out, c, h - c, w - c, h - m, inner);
    // The rim: a pixel's strip along each side, and the corners.
    const UiFill rim = UiFill::Shaped;
    add(out, 0.0f, 0.0f, w, m, rim);
    add(out, 0.0f, h - m, w, h, rim);
    add(out, 0.0f, c, m, h - c, rim);
    add(out, w - m, c, w, h - c, rim);
    add(out, 0.0f, m, c, c, rim);
    add(out, w - c, m, w, c, rim);
    add(out, 0.0f, h - c, c, h - m, rim);
    add(out, w - c, h - c, w, h - m, rim);
}

std::vector<int> uiLayers(const std::vector<UiQuad>& quads) {
    std::vector<Vec4> boxes;
    boxes.reserve(quads.size());
    for (const UiQuad& q : quads) boxes.push_back(bounds(q));
    std::vector<int> layers(quads.size(), 0);
    for (std::size_t i = 0; i < quads.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (layers[j] >= layers[i] && overlap(boxes[i], boxes[j])) layers[i] = layers[j] + 1;
    return layers;
}

}  // namespace cs
