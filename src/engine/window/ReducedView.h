#pragma once
// The 3D view's own colour-and-depth target (the window has no depth buffer
// of its own), drawn at a fraction of the window's size and stretched over
// it, with the UI's overlay laid on in the same pass. On software
// rasterisers the fraction is lowered while frames draw slowly. What the
// target last showed is remembered, so that an unchanged view is kept.
#include <optional>
#include <string>

#include "engine/window/ClipSpaceMesh.h"
#include "engine/window/EdgeSmoothing.h"
#include "engine/window/GlObjects.h"
#include "engine/window/RenderItems.h"
#include "engine/window/Shaders.h"
#include "engine/window/Textures.h"
#include "engine/window/ViewResolution.h"

namespace cs {

// What the target shows: the same again needs no drawing.
struct ShownView {
    Mat4 view;
    Mat4 projection;
    Lighting lighting;
    std::size_t shadowRenders;
    int width, height;
    bool operator==(const ShownView&) const = default;
};

class ReducedView {
public:
    ReducedView(ShaderDialect dialect, std::string& error);

    // Fraction of the window's width and height the view is drawn at.
    float scale() const { return scale_; }
    void setScale(float scale);
    // Lets the scale follow the time frames take to draw, from start down
    // to lowest while they take longer than budget seconds.
    void adapt(float start, float lowest, double budget);
    bool adapts() const { return adaptive_.has_value(); }
    void frameDrawn(double seconds);

    // Makes the target width x height (the window's size at the scale);
    // false, with an error logged once, when it cannot be made.
    bool prepare(int width, int height);
    GLuint framebuffer() const { return target_.framebuffer.id(); }
    // Whether the target already shows this.
    bool shows(const ShownView& view) const { return shown_ && *shown_ == view; }
    void setShown(std::optional<ShownView> view) { shown_ = std::move(view); }
    // After the view is drawn anew: its stair-stepped edges smoothed for
    // the stretch.
    void smoothEdges(EdgeSmoothing& smoothing);
    // Stretches the target over the window, with the overlay on top when
    // one is given (window-sized, premultiplied alpha).
    void present(int width, int height, GLuint overlay) const;

private:
    gl::Program upscale_, upscaleOverlay_;
    ClipSpaceMesh screen_;
    RenderTarget target_;
    GLuint image_ = 0;  // what is stretched: the target's colour, or its smoothed copy
    std::optional<ShownView> shown_;
    bool bgraTargets_ = false;
    bool warned_ = false;
    float scale_ = 1.0f;
    std::optional<ViewResolution> adaptive_;
};

}  // namespace cs
