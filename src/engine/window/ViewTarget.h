#pragma once
// The 3D view's own colour-and-depth target, for the frames that cannot draw
// the view straight into the window: when its edges are smoothed in a
// screen pass, when it is drawn at a fraction of the window's size (by
// choice, or as a last resort while a software rasteriser is too slow for
// full size), or when the window has no depth buffer. One pass puts it on
// the window, stretched or copied and smoothed on the way. What the target
// last showed is remembered, so that an unchanged view is not drawn again.
#include <optional>
#include <string>

#include "engine/window/ClipSpaceMesh.h"
#include "engine/window/EdgeSmoothing.h"
#include "engine/window/GlObjects.h"
#include "engine/window/OnDemandProgram.h"
#include "engine/window/RenderItems.h"
#include "engine/window/Shaders.h"
#include "engine/window/Textures.h"
#include "engine/window/ViewResolution.h"

namespace cs {

// What a view shows: the same again needs no drawing.
struct ShownView {
    Mat4 view;
    Mat4 projection;
    Lighting lighting;
    std::size_t shadowRenders;
    int width, height;
    bool operator==(const ShownView&) const = default;
};

class ViewTarget {
public:
    ViewTarget(ShaderDialect dialect, std::string& error);

    // Fraction of the window's width and height the view is drawn at.
    float scale() const { return scale_; }
    void setScale(float scale);
    // Lets the scale follow the time frames take to draw, from start down
    // to lowest while they take longer than budget seconds.
    void adapt(float start, float lowest, double budget);
    bool adapts() const { return adaptive_.has_value(); }
    void frameDrawn(double seconds);

    // Whether, at a change of size, a few frames may be drawn straight into
    // the window (it has a depth buffer) between freeing the old target and
    // making the new one.
    void resizeThroughWindow(bool allowed) { resizeInWindow_ = allowed; }
    // Makes the target width x height; false, with an error logged once,
    // when it cannot be made, and false for the frames in between when the
    // size changes through the window.
    bool prepare(int width, int height);
    // Frees the target while the view goes straight into the window (back
    // at full size after a slow spell): a software rasteriser's colour and
    // depth at nearly the window's size are megabytes of heap.
    void release();
    GLuint framebuffer() const { return target_.framebuffer.id(); }
    // Whether the target already shows this.
    bool shows(const ShownView& view) const { return shown_ && *shown_ == view; }
    void setShown(std::optional<ShownView> view) { shown_ = std::move(view); }
    // Puts the target over the whole window (width x height), through the
    // edge smoothing when one is given.
    void present(int width, int height, const EdgeSmoothing* smoothing);

private:
    // Built only once the view is first drawn into its own target: a
    // software rasteriser draws straight into the window.
    OnDemandProgram copy_;
    ClipSpaceMesh screen_;
    RenderTarget target_;
    std::optional<ShownView> shown_;
    bool resizeInWindow_ = false;
    int framesBetweenSizes_ = 0;  // still drawn straight into the window
    bool bgraTargets_ = false;
    bool warned_ = false;
    float scale_ = 1.0f;
    std::optional<ViewResolution> adaptive_;
};

}  // namespace cs
