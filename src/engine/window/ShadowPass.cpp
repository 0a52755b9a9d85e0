/*
 * Draws the scene's depth as the light sees it into a comparison texture, and redraws it only when
 * the light's matrix or the casters have changed. The constructor builds one program for plain
 * casters and one for dissolving ones, then the texture and its framebuffer; a message in the
 * shared error string stops every later step. On each frame render() fits the light's window,
 * refreshes the caster list, then keeps the old map or draws anew.
 */
#include "engine/window/ShadowPass.h"

#include "engine/window/GlUniforms.h"
#include "engine/window/ShadowFit.h"
#include "engine/window/Textures.h"
#include "platform/Log.h"

namespace cs {

ShadowPass::ShadowPass(ShaderDialect dialect, bool drawing, std::string& error) : drawing_(drawing) {
    if (drawing_ && error.empty()) shadow_ = buildProgram(kShadowProgram, dialect, error);
    if (drawing_ && error.empty()) shadowDissolve_ = buildProgram(kShadowProgram, dialect, error, "#define DISSOLVE\n");
    if (!error.empty()) return;
    // Without drawing, a single texel is all a sampling program needs, and
    // spares the sixteen megabytes of a full map.
    if (!drawing_) size_ = 1;
    map_ = gl::Texture::create();
    gl::api.BindTexture(GL_TEXTURE_2D, map_.id());
    gl::api.TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size_, size_, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    setSampling(false, GL_CLAMP_TO_EDGE);
    // Sampling returns the result of comparing a reference depth with the stored one, passing when
    // it is less or equal, not the depth itself.
    gl::api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    gl::api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    fbo_ = gl::Framebuffer::create();
    gl::api.BindFramebuffer(GL_FRAMEBUFFER, fbo_.id());
    gl::api.FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, map_.id(), 0);
    const GLenum none = GL_NONE;
    // There is no colour attachment, and desktop OpenGL 3.3 calls a framebuffer incomplete if its
    // draw or read buffer names a missing one.
    gl::api.DrawBuffers(1, &none);
    gl::api.ReadBuffer(GL_NONE);
    if (gl::api.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        logWarning("shadows are off: the shadow map cannot be made on this GPU");
        // An empty fbo_ makes available() false, so render() returns at once, while map_ stays for
        // programs that sample it.
        fbo_.reset();
    }
    gl::api.BindFramebuffer(GL_FRAMEBUFFER, 0);
}

void ShadowPass::render(const std::vector<Item>& items, const View& focus, const Vec3& toLight, const MeshSet& meshes,
                        GLuint noise) {
    if (!available()) return;
    const View light = fittedLightView(focus, toLight, size_);
    lightViewProj_ = light.projection * light.view;
    const bool changed = casters_.rebuild(items, light, true, meshes);
    if (!changed && renders_ > 0 && drawnMatrix_ == lightViewProj_) return;
    drawnMatrix_ = lightViewProj_;
    ++renders_;

    gl::bindTexture(0, 0);  // never sample the map while drawing into it
    gl::api.BindFramebuffer(GL_FRAMEBUFFER, fbo_.id());
    gl::api.Viewport(0, 0, size_, size_);
    gl::api.DepthMask(GL_TRUE);
    gl::api.Clear(GL_DEPTH_BUFFER_BIT);
    gl::api.Enable(GL_DEPTH_TEST);
    gl::api.DepthFunc(GL_LESS);
    gl::api.Disable(GL_CULL_FACE);
    gl::api.Disable(GL_BLEND);
    gl::api.Enable(GL_POLYGON_OFFSET_FILL);
    // Pushes stored depths away from the light, more on steep slopes, so that lit surfaces do not
    // shadow themselves.
    gl::api.PolygonOffset(1.5f, 3.0f);
    for (const gl::Program* p : {&shadow_, &shadowDissolve_}) {
        gl::api.UseProgram(p->id());
        gl::set(*p, "uLightViewProj", lightViewProj_);
        gl::setSampler(*p, "uNoise", 1);
    }
    gl::bindTexture(1, noise);
    casters_.draw(false, [&](const BatchKey& key) {
        gl::api.UseProgram(key.dissolve ? shadowDissolve_.id() : shadow_.id());
        return true;
    });
    gl::api.Disable(GL_POLYGON_OFFSET_FILL);
    gl::api.BindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace cs
