#pragma once
// Smooths the stair-steps along the edges of the 3D view in one screen pass
// over its image (a cheap form of fast approximate anti-aliasing): where the
// brightness of neighbouring pixels jumps, the pixel is blended with samples
// along the edge; flat areas are copied as they are. It runs at the view's own resolution,
// before the view is stretched over the window, so on a software
// rasteriser it costs a pass over the reduced image only.
#include <string>

#include "engine/window/ClipSpaceMesh.h"
#include "engine/window/GlObjects.h"
#include "engine/window/Shaders.h"
#include "engine/window/Textures.h"

namespace cs {

class EdgeSmoothing {
public:
    EdgeSmoothing(ShaderDialect dialect, std::string& error);

    // Whether the pass runs (CURBSIDE_EDGE_SMOOTHING, on unless set to 0).
    bool enabled() const { return enabled_; }
    // Smooths the image of a width x height colour texture into the pass's
    // own target and returns that target's texture; returns the source when
    // the pass is off or its target cannot be made.
    GLuint apply(GLuint source, int width, int height);

private:
    bool prepare(int width, int height);

    gl::Program program_;
    ClipSpaceMesh screen_;
    RenderTarget target_;
    bool enabled_ = true;
    bool failed_ = false;
};

}  // namespace cs
