#include "engine/window/InPlaceSmoothing.h"

#include <algorithm>

#include "engine/window/GlUniforms.h"
#include "engine/window/Textures.h"

namespace cs {

namespace {

constexpr GLenum kBgra = 0x80E1;  // GL_BGRA_EXT

// Rows of a band: a few bands cover the window, each copied just before it
// is drawn back, in a texture about an eighth of the window's size.
constexpr int kBandRows = 96;
// How far the smoothing samples round a pixel: the band is copied with this
// many rows and columns round it, so that it never samples past what it
// copied.
constexpr int kReach = 1;

}  // namespace

InPlaceSmoothing::InPlaceSmoothing(const ProgramSource& smoothing, ShaderDialect dialect, std::string& error) {
    if (!error.empty()) return;
    program_ = buildProgram(smoothing, dialect, error, "#define IN_PLACE 1\n");
    if (!program_) return;
    origin_ = gl::uniformAt(program_, "uOrigin");
    texel_ = gl::uniformAt(program_, "uTexel");
    screen_ = ClipSpaceMesh::fullScreen();
    // In the window's own byte order where the context allows it, as the
    // view's own target is.
    bgra_ = dialect == ShaderDialect::Es300 && gl::hasExtension("GL_EXT_texture_format_BGRA8888");
}

bool InPlaceSmoothing::reserve(int width, int height) {
    if (band_ && bandWidth_ >= width && bandHeight_ >= height) return true;
    band_ = gl::Texture::create();
    gl::api.BindTexture(GL_TEXTURE_2D, band_.id());
    const GLenum internal = bgra_ ? kBgra : GL_RGBA8, format = bgra_ ? kBgra : GL_RGBA;
    gl::api.TexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internal), width, height, 0, format, GL_UNSIGNED_BYTE, nullptr);
    setSampling(false, GL_CLAMP_TO_EDGE);
    if (gl::api.GetError() != GL_NO_ERROR) {
        release();
        return false;
    }
    bandWidth_ = width;
    bandHeight_ = height;
    return true;
}

void InPlaceSmoothing::release() {
    band_ = gl::Texture{};
    bandWidth_ = bandHeight_ = 0;
}

void InPlaceSmoothing::smooth(const PixelRect& area, int width, int height) {
    // The window's outermost rows and columns have no neighbour on one
    // side: they are left as drawn, so that no sample falls outside.
    const int x0 = std::max(area.x, 1), x1 = std::min(area.x + area.width, width - 1);
    const int y0 = std::max(area.y, 1), y1 = std::min(area.y + area.height, height - 1);
    if (!program_ || x1 <= x0 || y1 <= y0) return;
    if (!reserve(width + 2 * kReach, kBandRows + 2 * kReach)) return;
    gl::api.Disable(GL_DEPTH_TEST);
    gl::api.Disable(GL_BLEND);
    gl::api.Disable(GL_SCISSOR_TEST);
    gl::api.UseProgram(program_.id());
    gl::setSampler(program_, "uTexture", 0);
    gl::api.Uniform2f(texel_, 1.0f / static_cast<float>(bandWidth_), 1.0f / static_cast<float>(bandHeight_));
    for (int y = y0; y < y1; y += kBandRows) {
        const PixelRect band{x0, y, x1 - x0, std::min(kBandRows, y1 - y)};
        const int cx0 = std::max(0, band.x - kReach), cy0 = std::max(0, band.y - kReach);
        const int cx1 = std::min(width, band.x + band.width + kReach), cy1 = std::min(height, band.y + band.height + kReach);
        smoothBand(band, {cx0, cy0, cx1 - cx0, cy1 - cy0});
    }
    gl::api.Viewport(0, 0, width, height);
}

void InPlaceSmoothing::smoothBand(const PixelRect& band, const PixelRect& copied) {
    gl::bindTexture(0, band_.id());
    gl::api.CopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, copied.x, copied.y, copied.width, copied.height);
    gl::api.Uniform2f(origin_, static_cast<float>(copied.x), static_cast<float>(copied.y));
    gl::api.Viewport(band.x, band.y, band.width, band.height);
    screen_.draw();
}

}  // namespace cs
