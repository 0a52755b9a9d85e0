#pragma once
// Smooths the stair-steps along the edges of the 3D view (a cheap form of
// fast approximate anti-aliasing) in the one screen pass that puts the
// view's own target on the window: where the brightness of neighbouring
// pixels jumps, the pixel is blended with samples along the edge; flat areas
// are copied as they are. On a GPU it is nearly free. A software rasteriser
// draws the view straight into the window instead, because a pass over every
// pixel costs it more than the view itself: there the smoothing is off unless
// asked for, and even then it is the first thing to give way while frames
// take too long, before the view is drawn smaller.
#include <optional>
#include <string>

#include "engine/window/ClipSpaceMesh.h"
#include "engine/window/GlObjects.h"
#include "engine/window/Shaders.h"
#include "engine/window/SmoothingLoad.h"

namespace cs {

class EdgeSmoothing {
public:
    // On by default where drawing is not in software; CURBSIDE_EDGE_SMOOTHING
    // decides otherwise. In software it stays on only while frames keep
    // within budget seconds.
    EdgeSmoothing(ShaderDialect dialect, bool software, double budget, std::string& error);

    bool enabled() const { return enabled_; }
    // Draws the smoothed image of a width x height colour texture over the
    // bound framebuffer's viewport with the screen mesh (stretching it when
    // the viewport is larger); false, drawing nothing, when the pass is off.
    bool draw(GLuint source, int width, int height, const ClipSpaceMesh& screen) const;
    // The time a frame that drew the view took; true when the smoothing was
    // on and so answers for it (the view's size is then left as it is).
    bool frameDrawn(double seconds);

private:
    gl::Program program_;
    std::optional<SmoothingLoad> load_;
    bool enabled_ = true;
};

}  // namespace cs
