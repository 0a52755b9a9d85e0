#pragma once
// Wide floors laid with a texture (the ground, long roads) cut in two on
// the software profile, along the line where the fog begins: the near part
// is drawn with a program that leaves the fog out, instead of working out
// at each of its pixels a fog that is nil there, and only the far part
// fogs per pixel. One cut across the view, not a grid of tiles: every edge
// a triangle adds across the screen costs the rasteriser blocks of partly
// covered pixels, which a grid's many edges make cost more than the fog.
#include "engine/window/MeshData.h"
#include "engine/window/RenderItems.h"

namespace cs {

class FloorCut {
public:
    FloorCut();

    // Whether an item is cut from this view: only opaque, level boxes and
    // planes laid with a texture on the world's planes, wider than a cut
    // is worth, seen from above their top.
    static bool cuts(const Item& item, const View& view);
    // The floor's top (of a unit box, or a unit plane), as the part nearer
    // along the view than where the fog begins and the part beyond. Each
    // is a fan of 5 corners and 3 triangles, whatever the cut, so the draw
    // list keeps its layout as the camera moves; corners left over repeat
    // the last one, and an empty part is all one point. The corners on the
    // cut are worked out alike for both parts, so they meet without a seam.
    static void cut(const Item& floor, const View& view, MeshData& nearPart, MeshData& farPart);
    // A unit box's faces but its top, drawn whole under its parts.
    const MeshData& sides() const { return sides_; }

private:
    MeshData sides_;
};

}  // namespace cs
