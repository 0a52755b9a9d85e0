#pragma once
// Smooths the stair-steps along the edges of the 3D view in the one screen
// pass that puts the view's own target on the window (a cheap form of fast
// approximate anti-aliasing): where the brightness of neighbouring pixels
// jumps, the pixel is blended with samples along the edge; flat areas are
// copied as they are. On a GPU it is nearly free; on a software rasteriser a
// pass over every window pixel costs more than drawing the view itself, so
// there it is off unless asked for, and the view is drawn sharp at full size
// straight into the window instead.
#include <string>

#include "engine/window/ClipSpaceMesh.h"
#include "engine/window/GlObjects.h"
#include "engine/window/Shaders.h"

namespace cs {

class EdgeSmoothing {
public:
    // On by default where drawing is not in software; CURBSIDE_EDGE_SMOOTHING
    // decides otherwise.
    EdgeSmoothing(ShaderDialect dialect, bool software, std::string& error);

    bool enabled() const { return enabled_; }
    // Draws the smoothed image of a width x height colour texture over the
    // bound framebuffer's viewport with the screen mesh (stretching it when
    // the viewport is larger); false, drawing nothing, when the pass is off.
    bool draw(GLuint source, int width, int height, const ClipSpaceMesh& screen) const;

private:
    gl::Program program_;
    bool enabled_ = true;
};

}  // namespace cs
