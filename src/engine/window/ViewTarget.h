#pragma once
// The 3D view's own colour-and-depth target, for the frames that cannot draw
// the view straight into the window: when its edges are smoothed in a
// screen pass, when it is drawn at a fraction of the window's size (by
// choice, or as a last resort while a software rasteriser is too slow for
// full size), or when the window has no depth buffer. One pass puts it on
// the window, stretched or copied and smoothed on the way. What the target
// last showed is remembered, so that an unchanged view is not drawn again.
//
// Where the window's buffers live in the heap (a software rasteriser), a
// smaller view can borrow the window's own depth buffer: it is drawn into
// the window's lower-left corner and only its colour is copied into the
// target, which then has no depth of its own (half the target's memory).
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

    // Whether the view is drawn in the window's corner and its colour copied
    // out (the window must have a depth buffer), rather than drawn into a
    // colour-and-depth target of its own.
    void borrowWindowDepth(bool borrow);
    // Makes the target width x height; false, with an error logged once,
    // when it cannot be made.
    bool prepare(int width, int height);
    // Frees the target while the view goes straight into the window (back
    // at full size after a slow spell): a software rasteriser's colour and
    // depth at nearly the window's size are megabytes of heap.
    void release();
    // Binds where the view is drawn, width x height as prepared.
    void bind() const;
    // Whether the target already shows this.
    bool shows(const ShownView& view) const { return shown_ && *shown_ == view; }
    // Called after the view was drawn (a view) or drawn elsewhere (none).
    void setShown(std::optional<ShownView> view);
    // Puts the target over the whole window (width x height), through the
    // edge smoothing when one is given.
    void present(int width, int height, const EdgeSmoothing* smoothing);

private:
    bool prepareBorrowing(int width, int height);
    bool make(int width, int height);
    // Puts the view just drawn in the window's corner into the target;
    // false when there is none to put on the window.
    bool copyOutOfWindow();

    // Built only once the view is first drawn into its own target: a
    // software rasteriser draws straight into the window.
    OnDemandProgram copy_;
    ClipSpaceMesh screen_;
    RenderTarget target_;
    std::optional<ShownView> shown_;
    bool borrowsWindow_ = false;
    bool drawnInWindow_ = false;  // the window's corner holds a view not yet copied out
    int drawWidth_ = 0, drawHeight_ = 0;  // the view's size in the corner, while borrowing
    bool failed_ = false;         // the target could not be made: the view goes straight in
    bool bgraTargets_ = false;
    bool warned_ = false;
    float scale_ = 1.0f;
    std::optional<ViewResolution> adaptive_;
};

}  // namespace cs
