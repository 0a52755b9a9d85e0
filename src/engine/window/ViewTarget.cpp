#include "engine/window/ViewTarget.h"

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

ViewTarget::ViewTarget(ShaderDialect dialect, std::string& error) : copy_(kUpscaleProgram, dialect, "upscale") {
    if (!error.empty()) return;
    screen_ = ClipSpaceMesh::fullScreen();
    bgraTargets_ = dialect == ShaderDialect::Es300 && hasExtension("GL_EXT_texture_format_BGRA8888");
}

void ViewTarget::setScale(float scale) { scale_ = std::isfinite(scale) ? std::clamp(scale, 0.25f, 1.0f) : 1.0f; }

void ViewTarget::adapt(float start, float lowest, double budget) {
    adaptive_.emplace(start, lowest, budget);
    setScale(start);
}

void ViewTarget::frameDrawn(double seconds) {
    if (adaptive_ && adaptive_->frameDrawn(seconds)) setScale(adaptive_->scale());
}

void ViewTarget::borrowWindowDepth(bool borrow) {
    if (borrow == borrowsWindow_) return;
    borrowsWindow_ = borrow;
    release();
}

bool ViewTarget::prepare(int width, int height) {
    if (borrowsWindow_) return prepareBorrowing(width, height);
    if (target_.framebuffer && target_.width == width && target_.height == height) return true;
    shown_.reset();
    return make(width, height);
}

bool ViewTarget::prepareBorrowing(int width, int height) {
    if (failed_) return false;
    if (drawWidth_ == width && drawHeight_ == height) return true;
    // The old colour goes now and the new one is made only once the view is
    // drawn: a software rasteriser frees a texture after the drawing that
    // used it has been handed over, so making the new one straight away
    // would hold both for a frame, the peak of a slow spell's heap.
    release();
    drawWidth_ = width;
    drawHeight_ = height;
    return true;
}

bool ViewTarget::make(int width, int height) {
    // In the window's own byte order where the context allows it: software
    // rasterisers then read it on a faster path.
    const GLenum internal = bgraTargets_ ? kBgra : GL_RGBA8, format = bgraTargets_ ? kBgra : GL_RGBA;
    const bool complete = makeRenderTarget(target_, width, height, internal, format, !borrowsWindow_);
    if (!complete && !warned_) {
        logError("the 3D view's own target cannot be made: it is drawn straight into the window");
        warned_ = true;
    }
    failed_ = !complete && borrowsWindow_;
    return complete;
}

void ViewTarget::release() {
    target_ = RenderTarget{};
    shown_.reset();
    drawnInWindow_ = false;
    drawWidth_ = drawHeight_ = 0;
}

void ViewTarget::bind() const {
    if (!borrowsWindow_) {
        gl::api.BindFramebuffer(GL_FRAMEBUFFER, target_.framebuffer.id());
        return;
    }
    // Only the corner the view covers: clearing the rest of the window
    // would be wasted, the stretched view covers it all.
    gl::api.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl::api.Enable(GL_SCISSOR_TEST);
    gl::api.Scissor(0, 0, drawWidth_, drawHeight_);
}

void ViewTarget::setShown(std::optional<ShownView> view) {
    drawnInWindow_ = borrowsWindow_ && view.has_value();
    shown_ = std::move(view);
}

bool ViewTarget::copyOutOfWindow() {
    gl::api.Disable(GL_SCISSOR_TEST);
    if (!drawnInWindow_) return static_cast<bool>(target_.framebuffer);
    drawnInWindow_ = false;
    if (!target_.framebuffer && !make(drawWidth_, drawHeight_)) return false;
    gl::api.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    gl::api.BindFramebuffer(GL_DRAW_FRAMEBUFFER, target_.framebuffer.id());
    gl::api.BlitFramebuffer(0, 0, target_.width, target_.height, 0, 0, target_.width, target_.height,
                            GL_COLOR_BUFFER_BIT, GL_NEAREST);
    return true;
}

void ViewTarget::present(int width, int height, const EdgeSmoothing* smoothing) {
    if (borrowsWindow_ && !copyOutOfWindow()) return;
    // It covers the whole window: nothing underneath needs clearing.
    gl::api.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl::api.Viewport(0, 0, width, height);
    gl::api.Disable(GL_DEPTH_TEST);
    gl::api.Disable(GL_BLEND);
    if (smoothing && smoothing->draw(target_.color.id(), target_.width, target_.height, screen_)) return;
    const gl::Program* copy = copy_.get();
    if (!copy) return;
    gl::api.UseProgram(copy->id());
    gl::setSampler(*copy, "uTexture", 0);
    gl::bindTexture(0, target_.color.id());
    screen_.draw();
}

}  // namespace cs
