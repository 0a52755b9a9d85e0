#pragma once
// How a UI pass is cut up for a software rasteriser, which runs every line
// of a program for every pixel it covers: a rounded panel's rounded-edge
// work is only needed along its rim, and a text's or an icon's only where
// its edge does not fall on a pixel's boundary. So each shape is cut into
// the pieces where its edge is whole (a plain colour, or colour times
// texture) and those round its rim; and the shapes are put in layers, so
// that the pieces of one program are drawn together wherever that keeps
// every overlap in the order the shapes were recorded.
#include <vector>

#include "engine/window/GlObjects.h"
#include "platform/Math.h"

namespace cs {

// One rounded, shaded or textured rectangle, in framebuffer pixels (y down),
// turned about its centre by turn radians clockwise.
struct UiQuad {
    Vec4 rect, top, bottom, uv;
    float radius;
    float turn;
    GLuint texture;
    bool operator==(const UiQuad&) const = default;
};


// The program a piece is drawn with.
enum class UiFill { Plain, Textured, Shaped };

// A rectangle of a quad in its own unturned pixels, from its top-left corner
// (x0, y0, x1, y1), and how it is filled.
struct UiPiece {
    Vec4 local;
    UiFill fill;
};

// Appends the pieces of a quad that together cover it exactly once: the
// plain ones lie where its rounded edge's coverage is whole, so they draw
// the same pixels as the shaped program would. A turned quad, or one too
// small to cut, is one shaped piece.
void quadPieces(const UiQuad& quad, std::vector<UiPiece>& out);

// Each quad's layer: one past the highest layer of the earlier quads that
// it may overlap (by the box round it, with a pixel's margin for its
// edge), or 0. Quads of one layer never overlap, so a layer may be drawn
// in any order once the layers before it are.
std::vector<int> uiLayers(const std::vector<UiQuad>& quads);

}  // namespace cs
