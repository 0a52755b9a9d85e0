#include "engine/window/SkyPass.h"

#include <vector>

#include "engine/window/GlUniforms.h"

namespace cs {

namespace {

// Cells of about 40 by 40 window pixels: the clouds stay soft blobs.
ClipSpaceMesh coarseGrid() {
    constexpr int kColumns = 32, kRows = 18;
    std::vector<float> grid;
    grid.reserve(kColumns * kRows * 12);
    auto corner = [&](int c, int r) {
        grid.push_back(-1.0f + 2.0f * static_cast<float>(c) / kColumns);
        grid.push_back(-1.0f + 2.0f * static_cast<float>(r) / kRows);
    };
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            corner(c, r);
            corner(c + 1, r);
            corner(c + 1, r + 1);
            corner(c, r);
            corner(c + 1, r + 1);
            corner(c, r + 1);
        }
    return ClipSpaceMesh(grid);
}

}  // namespace

SkyPass::SkyPass(ShaderDialect dialect, bool software, std::string& error) : software_(software) {
    if (error.empty()) sky_ = buildProgram(kSkyProgram, dialect, error);
    if (software_ && error.empty()) skyVertex_ = buildProgram(kSkyProgram, dialect, error, "#define VERTEX_SKY\n");
    if (!error.empty()) return;
    screen_ = ClipSpaceMesh::fullScreen();
    if (software_) grid_ = coarseGrid();
}

void SkyPass::draw(const View& v, const Lighting& lighting, GLuint noise) const {
    // A textured sky keeps its per-pixel lookup (its seam would smear
    // across a coarse grid).
    const bool coarse = software_ && !lighting.skyTexture;
    const gl::Program& sky = coarse ? skyVertex_ : sky_;
    gl::api.UseProgram(sky.id());
    gl::set(sky, "uInverseViewProj", glm::inverse(v.projection * v.view));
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
    gl::api.DepthFunc(GL_LEQUAL);
    gl::api.DepthMask(GL_FALSE);
    (coarse ? grid_ : screen_).draw();
    gl::api.DepthMask(GL_TRUE);
    gl::api.DepthFunc(GL_LESS);
}

}  // namespace cs
