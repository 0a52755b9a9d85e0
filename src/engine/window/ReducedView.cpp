/*
 * Keeps an off-screen picture of the 3D view and stretches it over the window's framebuffer. A
 * frame calls prepare with the scaled size, draws into framebuffer() if shows() says the picture
 * is stale, smooths its edges, then calls present. Both prepare and smoothEdges set image_, the
 * texture that present samples, so smoothing has to run again after a redraw.
 */
#include "engine/window/ReducedView.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/window/GlUniforms.h"
#include "platform/Log.h"

namespace cs {

namespace {

constexpr GLenum kBgra = 0x80E1;  // GL_BGRA_EXT

bool hasExtension(const char* name) {
    GLint count = 0;
    gl::api.GetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
        const auto* e = reinterpret_cast<const char*>(gl::api.GetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        if (e && std::strcmp(e, name) == 0) return true;
    }
    return false;
}

}  // namespace

// The first failure leaves its text in error and skips the rest, so an error already set on entry
// builds nothing at all.
ReducedView::ReducedView(ShaderDialect dialect, std::string& error) {
    if (error.empty()) upscale_ = buildProgram(kUpscaleProgram, dialect, error);
    if (error.empty()) upscaleOverlay_ = buildProgram(kUpscaleProgram, dialect, error, "#define OVERLAY\n");
    if (!error.empty()) return;
    screen_ = ClipSpaceMesh::fullScreen();
    bgraTargets_ = dialect == ShaderDialect::Es300 && hasExtension("GL_EXT_texture_format_BGRA8888");
}

// 0.1 becomes 0.25 and 3 becomes 1; a NaN or infinite scale falls back to full size, since clamp
// would let NaN through.
void ReducedView::setScale(float scale) { scale_ = std::isfinite(scale) ? std::clamp(scale, 0.25f, 1.0f) : 1.0f; }

void ReducedView::adapt(float start, float lowest, double budget) {
    adaptive_.emplace(start, lowest, budget);
    setScale(start);
}

void ReducedView::frameDrawn(double seconds) {
    if (adaptive_ && adaptive_->frameDrawn(seconds)) setScale(adaptive_->scale());
}

bool ReducedView::prepare(int width, int height) {
    if (target_.framebuffer && target_.width == width && target_.height == height) return true;
    // New storage holds no picture yet, so the remembered view must go or shows() would keep an
    // undrawn target.
    shown_.reset();
    // In the window's own byte order where the context allows it: software
    // rasterisers then copy it to the screen on a faster path.
    const bool complete = bgraTargets_ ? makeRenderTarget(target_, width, height, kBgra, kBgra)
                                       : makeRenderTarget(target_, width, height, GL_RGBA8, GL_RGBA);
    image_ = target_.color.id();
    if (!complete && !warned_) {
        logError("the 3D view's own target cannot be made: it is drawn straight into the window, without depth");
        warned_ = true;
    }
    return complete;
}

void ReducedView::smoothEdges(EdgeSmoothing& smoothing) {
    image_ = smoothing.apply(target_.color.id(), target_.width, target_.height);
}

void ReducedView::present(int width, int height, GLuint overlay) const {
    // Stretched (or copied, at full size) with linear filtering over the
    // whole window, which it covers: nothing underneath needs clearing.
    gl::api.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl::api.Viewport(0, 0, width, height);
    const gl::Program& copy = overlay ? upscaleOverlay_ : upscale_;
    gl::api.UseProgram(copy.id());
    gl::setSampler(copy, "uTexture", 0);
    gl::bindTexture(0, image_);
    if (overlay) {
        gl::setSampler(copy, "uOverlay", 1);
        gl::bindTexture(1, overlay);
    }
    screen_.draw();
    // Empties unit 1 so the overlay does not stay bound for sampling after this pass.
    if (overlay) gl::bindTexture(1, 0);
}

}  // namespace cs
