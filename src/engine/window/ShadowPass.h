#pragma once
// The directional light's shadow map: the shadow casters near the camera
// drawn from the light into a depth texture (its window: ShadowFit.h). The
// map is kept while the light's window and every caster stay where they
// were.
#include <string>
#include <vector>

#include "engine/window/DrawListCache.h"
#include "engine/window/GlObjects.h"
#include "engine/window/RenderItems.h"
#include "engine/window/Shaders.h"

namespace cs {

class ShadowPass {
public:
    // Without drawing (the software profile) its programs are not built:
    // each one adds to the time before the first frame. The map is made
    // either way (one texel without drawing), so that a program sampling it
    // always finds one.
    ShadowPass(ShaderDialect dialect, bool drawing, std::string& error);

    // Whether a shadow map can be drawn at all here.
    bool available() const { return drawing_ && fbo_; }
    // Draws the map for a light shining toward -toLight around the view's
    // focus, unless the one drawn last still holds.
    void render(const std::vector<Item>& items, const View& focus, const Vec3& toLight, const MeshSet& meshes, GLuint noise);

    const Mat4& lightViewProj() const { return lightViewProj_; }
    GLuint map() const { return map_.id(); }
    // How many times the map has been drawn.
    std::size_t renders() const { return renders_; }

private:
    bool drawing_;
    gl::Program shadow_, shadowDissolve_;
    gl::Framebuffer fbo_;
    gl::Texture map_;
    int size_ = 2048;
    Mat4 lightViewProj_{1.0f};
    Mat4 drawnMatrix_{0.0f};  // the light's window the map was last drawn for
    std::size_t renders_ = 0;
    DrawListCache casters_;
};

}  // namespace cs
