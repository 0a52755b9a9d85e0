/*
 * Fills the pixels left at the far depth with sky, by one of two routes chosen on each draw. An
 * untextured sky on the software profile uses a program built up front and a grid of triangles
 * recomputed for the view; otherwise a program fetched on demand covers the whole screen. Both
 * take the same uniforms, and draw() leaves depth writes on and the depth test at GL_LESS.
 */
#include "engine/window/SkyPass.h"

#include "engine/window/GlUniforms.h"
#include "engine/window/SkyGrid.h"

namespace cs {

SkyPass::SkyPass(ShaderDialect dialect, bool software, std::string& error) : software_(software), sky_(kSkyProgram, dialect, "sky") {
    if (!error.empty()) return;
    if (software_) {
        skyVertex_ = buildProgram(kSkyProgram, dialect, error, "#define VERTEX_SKY\n");
        if (!error.empty()) return;
        gridVao_ = gl::VertexArray::create();
        gridBuffer_ = gl::Buffer::create();
        gl::api.BindVertexArray(gridVao_.id());
        gl::api.BindBuffer(GL_ARRAY_BUFFER, gridBuffer_.id());
        gl::api.EnableVertexAttribArray(0);
        // Tightly packed x, y pairs; the vertex array remembers the buffer object, so drawGrid()
        // can enlarge its storage without setting this again.
        gl::api.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
        gl::api.BindVertexArray(0);
    }
    screen_ = ClipSpaceMesh::fullScreen();
}

void SkyPass::drawGrid(const Mat4& inverseViewProj, const View& v, const Lighting& lighting) {
    const std::vector<float> corners = skyGridCorners(inverseViewProj, v.position, lighting.toLight);
    gl::api.BindVertexArray(gridVao_.id());
    gl::api.BindBuffer(GL_ARRAY_BUFFER, gridBuffer_.id());
    // The storage only grows. With no cells joined or hidden, the 32 by 18 grid gives 576 cells of
    // 12 floats, 6912 in all, drawn as 3456 vertices; a smaller grid later rewrites just the
    // front.
    if (corners.size() > gridCapacity_) {
        gridCapacity_ = corners.size();
        gl::api.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(gridCapacity_ * sizeof(float)), nullptr, GL_DYNAMIC_DRAW);
    }
    gl::api.BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(corners.size() * sizeof(float)), corners.data());
    gl::api.DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(corners.size() / 2));
    gl::api.BindVertexArray(0);
}

bool SkyPass::draw(const View& v, const Lighting& lighting, GLuint noise) {
    // A textured sky keeps its per-pixel lookup (its seam would smear
    // across a coarse grid).
    const bool coarse = software_ && !lighting.skyTexture;
    const gl::Program* chosen = coarse ? &skyVertex_ : sky_.get();
    if (!chosen) return false;
    const gl::Program& sky = *chosen;
    const Mat4 inverseViewProj = glm::inverse(v.projection * v.view);
    gl::api.UseProgram(sky.id());
    gl::set(sky, "uInverseViewProj", inverseViewProj);
    gl::set(sky, "uCameraPos", v.position);
    gl::set(sky, "uZenith", lighting.zenith);
    gl::set(sky, "uHorizon", lighting.horizon);
    gl::set(sky, "uGround", lighting.ground);
    gl::set(sky, "uToSun", lighting.toLight);
    gl::set(sky, "uRotation", lighting.skyRotation);
    gl::set(sky, "uTextured", lighting.skyTexture ? 1.0f : 0.0f);
    gl::setSampler(sky, "uNoise", 1);
    gl::setSampler(sky, "uTexture", 2);
    gl::bindTexture(1, noise);
    gl::bindTexture(2, lighting.skyTexture);
    // Sky at the far plane equals the cleared depth, which GL_LESS would reject.
    gl::api.DepthFunc(GL_LEQUAL);
    gl::api.DepthMask(GL_FALSE);
    if (coarse) drawGrid(inverseViewProj, v, lighting);
    else screen_.draw();
    // Depth writes must come back on, since the mask also blocks depth clears.
    gl::api.DepthMask(GL_TRUE);
    gl::api.DepthFunc(GL_LESS);
    return true;
}

}  // namespace cs
