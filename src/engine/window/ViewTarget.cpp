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

bool ViewTarget::prepare(int width, int height) {
    if (target_.framebuffer && target_.width == width && target_.height == height) return true;
    shown_.reset();
    if (framesBetweenSizes_ > 0) {
        --framesBetweenSizes_;
        return false;
    }
    if (target_.framebuffer && resizeInWindow_) {
        // The old size goes now and the new one is made three frames later,
        // which are drawn straight into the window: a software rasteriser
        // frees a texture only once the drawings that used it have been
        // handed over and its queue of them has moved on (one frame was not
        // always enough), so making the new one at once held both through a
        // slow spell's steps.
        framesBetweenSizes_ = 2;
        release();
        return false;
    }
    // In the window's own byte order where the context allows it: software
    // rasterisers then read it on a faster path.
    const bool complete = bgraTargets_ ? makeRenderTarget(target_, width, height, kBgra, kBgra)
                                       : makeRenderTarget(target_, width, height, GL_RGBA8, GL_RGBA);
    if (!complete && !warned_) {
        logError("the 3D view's own target cannot be made: it is drawn straight into the window");
        warned_ = true;
    }
    return complete;
}

void ViewTarget::release() {
    target_ = RenderTarget{};
    shown_.reset();
}

void ViewTarget::present(int width, int height, const EdgeSmoothing* smoothing) {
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
