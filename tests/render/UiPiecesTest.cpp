// How a UI shape is cut for drawing: its pieces cover it exactly once (a
// gap shows as a hole, an overlap as a darker seam where the blend is laid
// twice), and the cheap pieces only where the rounded edge's coverage is
// whole (elsewhere a corner would lose its softening); and the layers keep
// every overlapping pair in the order it was recorded.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/window/UiPieces.h"

namespace {

using cs::UiFill;
using cs::UiQuad;

UiQuad quad(float x, float y, float w, float h, float radius, GLuint texture = 0, float turn = 0.0f) {
    return {{x, y, w, h}, cs::Vec4(1.0f), cs::Vec4(1.0f), {0, 0, 1, 1}, radius, turn, texture};
}

// The shaped program's coverage at a point of the quad, as its shader
// works it out.
float coverage(const UiQuad& q, float x, float y) {
    const cs::Vec2 half{0.5f * q.rect.z, 0.5f * q.rect.w};
    const float r = std::min(q.radius, std::min(half.x, half.y));
    const cs::Vec2 d = glm::abs(cs::Vec2(x, y) - half) - (half - cs::Vec2(r));
    const float distance = glm::length(glm::max(d, cs::Vec2(0.0f))) + std::min(std::max(d.x, d.y), 0.0f) - r;
    return std::clamp(0.5f - distance, 0.0f, 1.0f);
}

bool inside(const cs::Vec4& piece, float x, float y) { return x >= piece.x && x < piece.z && y >= piece.y && y < piece.w; }

TEST(UiPieces, PiecesCoverTheShapeOnceAndTheCheapOnesOnlyWhereItsEdgeIsWhole) {
    struct Case {
        std::string what;
        UiQuad quad;
        bool cheapInside;  // whether any of it is drawn without the rounded edge
    };
    const std::vector<Case> cases{
        {"a rounded panel on whole pixels", quad(20, 30, 140, 90, 18), true},
        {"a rounded panel between pixels", quad(20.4f, 30.7f, 140.3f, 90.6f, 18), true},
        {"a pill, its radius half its height", quad(10, 10, 120, 40, 20), true},
        {"a round button, its radius half its width: all rim", quad(10, 10, 40, 40, 20), false},
        {"a textured rounded image", quad(5, 5, 64, 64, 8, 7), true},
        {"a square corner between pixels", quad(3.5f, 2.25f, 50, 20, 0), true},
        {"a corner under a pixel's radius", quad(3.5f, 2.25f, 50, 20, 0.4f), true},
        {"text on whole pixels", quad(100, 40, 73, 19, 0, 5), true},
        {"too small to cut", quad(0, 0, 1.5f, 1.5f, 0.5f), false},
        {"turned", quad(10, 10, 80, 30, 6, 0, 0.3f), false},
    };
    for (const Case& c : cases) {
        std::vector<cs::UiPiece> pieces;
        cs::quadPieces(c.quad, pieces);
        const bool cheap = std::any_of(pieces.begin(), pieces.end(), [](const cs::UiPiece& p) { return p.fill != UiFill::Shaped; });
        EXPECT_EQ(cheap, c.cheapInside) << c.what;
        for (const cs::UiPiece& p : pieces) {
            if (p.fill != UiFill::Shaped) {
                EXPECT_EQ(p.fill, c.quad.texture ? UiFill::Textured : UiFill::Plain) << c.what;
            }
        }
        // Points at a fifth of a pixel's spacing, off the pieces' edges.
        int holes = 0, overlaps = 0;
        for (float y = 0.1f; y < c.quad.rect.w; y += 0.2f)
            for (float x = 0.1f; x < c.quad.rect.z; x += 0.2f) {
                const auto covering = std::count_if(pieces.begin(), pieces.end(), [&](const cs::UiPiece& p) { return inside(p.local, x, y); });
                holes += covering == 0;
                overlaps += covering > 1;
            }
        EXPECT_EQ(holes, 0) << c.what;
        EXPECT_EQ(overlaps, 0) << c.what;
        // The pixels are shaded at their centres.
        int softened = 0;
        for (float py = std::floor(c.quad.rect.y) + 0.5f; py < c.quad.rect.y + c.quad.rect.w; py += 1.0f)
            for (float px = std::floor(c.quad.rect.x) + 0.5f; px < c.quad.rect.x + c.quad.rect.z; px += 1.0f) {
                const float x = px - c.quad.rect.x, y = py - c.quad.rect.y;
                softened += static_cast<int>(std::count_if(pieces.begin(), pieces.end(), [&](const cs::UiPiece& p) {
                    return p.fill != UiFill::Shaped && inside(p.local, x, y) && coverage(c.quad, x, y) < 1.0f;
                }));
            }
        EXPECT_EQ(softened, 0) << c.what << ": a cheap piece where the edge is soft";
    }
}

TEST(UiPieces, OverlappingShapesKeepTheirOrderAcrossLayers) {
    struct Case {
        std::string what;
        std::vector<UiQuad> quads;
        std::vector<int> layers;
    };
    const UiQuad panel = quad(100, 100, 200, 100, 16);
    const UiQuad label = quad(120, 130, 80, 20, 0, 4);
    const UiQuad otherPanel = quad(400, 100, 200, 100, 16);
    const UiQuad otherLabel = quad(420, 130, 80, 20, 0, 5);
    const std::vector<Case> cases{
        {"apart: one layer", {panel, otherPanel}, {0, 0}},
        {"a label over its panel", {panel, label}, {0, 1}},
        {"two panels with their labels: the panels together, then the labels",
         {panel, label, otherPanel, otherLabel}, {0, 1, 0, 1}},
        {"a shape over a label goes above it", {panel, label, quad(150, 135, 10, 10, 2)}, {0, 1, 2}},
        {"within a pixel of each other: the soft edges may touch", {quad(0, 0, 50, 50, 0), quad(50.5f, 0, 50, 50, 0)}, {0, 1}},
        {"a turned shape reaches as far as its corners swing", {quad(0, 0, 80, 10, 0, 0, 0.8f), quad(60, 30, 20, 20, 0)}, {0, 1}},
        {"a dimmed screen over everything, then a card",
         {panel, label, quad(0, 0, 1280, 720, 0), quad(400, 200, 300, 200, 20)}, {0, 1, 2, 3}},
    };
    for (const Case& c : cases) EXPECT_EQ(cs::uiLayers(c.quads), c.layers) << c.what;
}

}  // namespace
