#pragma once
// Smooths the stair-steps along the edges of the 3D view (a cheap form of
// fast approximate anti-aliasing): where the brightness of neighbouring
// pixels jumps, the pixel is blended with samples along the edge; flat
// areas stay as they are. On a GPU it is part of the one screen pass that
// puts the view's own target on the window. A software rasteriser draws the
// view straight into the window, where a pass over every pixel costs more
// than the view itself: there it is off unless asked for, and then the view
// is smoothed in place, a band of rows at a time, writing only the pixels on
// an edge (InPlaceSmoothing); while frames take too long it is the first
// thing to give way, before the view is drawn smaller.
#include <memory>
#include <optional>
#include <string>

#include "engine/window/ChangedArea.h"
#include "engine/window/ClipSpaceMesh.h"
#include "engine/window/GlObjects.h"
#include "engine/window/InPlaceSmoothing.h"
#include "engine/window/Shaders.h"
#include "engine/window/SmoothingLoad.h"

namespace cs {

class EdgeSmoothing {
public:
    // On by default where drawing is not in software; CURBSIDE_EDGE_SMOOTHING
    // decides otherwise. In software the view is smoothed in place, and only
    // while frames keep within budget seconds.
    EdgeSmoothing(ShaderDialect dialect, bool software, double budget, std::string& error);

    bool enabled() const { return enabled_; }
    // Whether the view must be drawn into a target of its own to be
    // smoothed (on its way to the window).
    bool needsOwnTarget() const { return enabled_ && !inPlace_; }
    // Draws the smoothed image of a width x height colour texture over the
    // bound framebuffer's viewport with the screen mesh (stretching it when
    // the viewport is larger); false, drawing nothing, when the pass is off
    // or smooths in place instead.
    bool draw(GLuint source, int width, int height, const ClipSpaceMesh& screen) const;
    // Smooths this part of the view just drawn at full size into the bound
    // framebuffer (width x height), when smoothing is done in place.
    void smoothInPlace(const PixelRect& area, int width, int height);
    // The time a frame that drew the view took; true when the smoothing was
    // on and so answers for it (the view's size is then left as it is).
    bool frameDrawn(double seconds);

private:
    gl::Program program_;
    std::unique_ptr<InPlaceSmoothing> inPlaceSmoothing_;
    std::optional<SmoothingLoad> load_;
    bool enabled_ = true;
    bool inPlace_ = false;
};

}  // namespace cs
