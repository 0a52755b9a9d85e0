#pragma once
// Smooths the stair-steps along the edges of a view already drawn into the
// bound framebuffer (the window's back buffer, where a software rasteriser
// draws the view straight in), without a target the size of the window:
// the area is copied a band of rows at a time into one small texture, with
// a row and a column round it, and drawn back through the smoothing's
// shader, which discards every pixel off an edge (writing nothing there).
#include <string>

#include "engine/window/ChangedArea.h"
#include "engine/window/ClipSpaceMesh.h"
#include "engine/window/GlObjects.h"
#include "engine/window/Shaders.h"

namespace cs {

class InPlaceSmoothing {
public:
    // The smoothing's program is built with IN_PLACE defined: it then reads
    // the band at uOrigin (the window pixel of its first texel) and
    // discards the pixels it leaves as they are.
    InPlaceSmoothing(const ProgramSource& smoothing, ShaderDialect dialect, std::string& error);

    // Smooths this rectangle of the bound framebuffer, whose size is
    // width x height. Leaves depth testing, blending and scissoring off.
    void smooth(const PixelRect& area, int width, int height);
    // Frees the band's texture while nothing is smoothed.
    void release();

private:
    // Makes the band's texture hold at least this many pixels; false when
    // it cannot.
    bool reserve(int width, int height);
    void smoothBand(const PixelRect& band, const PixelRect& copied);

    gl::Program program_;
    ClipSpaceMesh screen_;
    gl::Texture band_;
    GLint origin_ = -1, texel_ = -1;
    int bandWidth_ = 0, bandHeight_ = 0;
    bool bgra_ = false;
};

}  // namespace cs
