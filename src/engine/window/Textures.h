#pragma once
// Textures the renderer draws with: images under the asset folder (loaded
// once, on first use), the offscreen targets that cameras render into (a UI
// image shows one by naming it) and a tileable noise used by the sky and
// the dissolve effect.
#include <filesystem>
#include <future>
#include <map>
#include <set>
#include <string>

#include "engine/window/GlObjects.h"

namespace cs {

struct TextureRef {
    GLuint id = 0;
    int width = 0;
    int height = 0;
    bool bottomUp = false;  // rendered targets start at the bottom row
    bool live = false;      // a camera's target: drawn anew every frame
    explicit operator bool() const { return id != 0; }
};

struct RenderTarget {
    gl::Framebuffer framebuffer;
    gl::Texture color;
    gl::Texture depth;
    int width = 0;
    int height = 0;
};

// Linear filtering (mipmapped when asked, blending two mip sizes unless told
// not to) and the given wrap, for the texture bound to GL_TEXTURE_2D.
void setSampling(bool mipmaps, GLint wrap, bool blendMips = true);

// Makes a colour texture (linearly filtered, clamped at its edges) and a depth
// texture of this size and a framebuffer drawing into both. The colour is in
// the given layout (GL_RGBA, or the BGRA of an extension). Returns whether the
// framebuffer is complete; the target is left empty when it is not.
bool makeRenderTarget(RenderTarget& target, int width, int height, GLenum colorInternal, GLenum colorFormat);

class TextureLibrary {
public:
    // Starts making the noise pattern on a worker: no GL is needed until
    // noise() is first called, so it may be made before the context is.
    explicit TextureLibrary(std::filesystem::path assetDir);
    TextureLibrary(const TextureLibrary&) = delete;
    TextureLibrary& operator=(const TextureLibrary&) = delete;

    // A render target of that name, else an image file under the asset
    // folder ("ui/coin.png"; ".png" may be left off). A missing or broken
    // image is logged once by name and yields an empty reference.
    TextureRef get(const std::string& name);
    // The offscreen target of that name, made or resized to w x h.
    RenderTarget* target(const std::string& name, int width, int height);
    // The width-to-height ratio the UI last showed the target of that name
    // at, so that the camera drawing it can match: 0 until it is shown.
    void showTargetAt(const std::string& name, float aspect) { shownAspects_[name] = aspect; }
    float shownAspect(const std::string& name) const;
    TextureRef noise();
    // Whether image files blend the two nearest sizes of their mipmap, or
    // take the nearer one: a software rasteriser pays twice for the blend
    // on every textured pixel (the ground). For images loaded from then on.
    void setMipBlending(bool blend) { blendMips_ = blend; }
    // A soft-edged rounded rectangle, white with alpha: a shadow's outline.
    TextureRef blobShadow();

private:
    TextureRef loadImage(const std::string& name);

    std::filesystem::path assetDir_;
    std::map<std::string, std::pair<gl::Texture, TextureRef>> images_;
    std::set<std::string> failed_;
    bool blendMips_ = true;
    std::map<std::string, RenderTarget> targets_;
    std::map<std::string, float> shownAspects_;
    gl::Texture noise_;
    gl::Texture blobShadow_;
    std::future<std::string> noisePattern_;  // until noise() first runs; waited for on destruction
};

// A soft-edged rounded rectangle's coverage, size x size bytes: full in the
// middle, fading to nothing at the edges.
std::string makeBlobShadowPattern(int size);

// A tileable value-noise pattern (several octaves), size x size bytes.
std::string makeNoisePattern(int size, unsigned seed);

}  // namespace cs
