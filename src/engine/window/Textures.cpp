/*
 * Makes and keeps the textures the renderer draws with: generated patterns, image files and camera
 * targets. TextureLibrary::get() looks among the targets, then the loaded images, then the names
 * that failed, and reads a file only when none of them knows the name. target() fills the same map
 * of targets, which is how a camera's picture is found by name. The noise bytes are computed on a
 * worker from construction on and uploaded by the first noise() call. The GL calls act on
 * whichever texture is bound, so each new one is bound before its upload and sampling settings.
 */
#include "engine/window/Textures.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/window/ImageFiles.h"
#include "engine/window/MipChain.h"

#include "platform/Log.h"

namespace cs {

void setSampling(bool mipmaps, GLint wrap, bool blendMips) {
    const GLint mipped = blendMips ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST;
    gl::api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? mipped : GL_LINEAR);
    // Magnification has no mipmapped filters, so this one serves both cases.
    gl::api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    gl::api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

namespace {

// A mipmapped size x size texture of tightly packed bytes made by the game.
gl::Texture makeSquareTexture(int size, GLenum internal, GLenum format, const void* bytes, GLint wrap) {
    gl::Texture t = gl::Texture::create();
    gl::api.BindTexture(GL_TEXTURE_2D, t.id());
    const auto* first = static_cast<const unsigned char*>(bytes);
    // Any format but GL_RED is taken as four bytes a pixel, so bytes must hold size x size x 4 of
    // them: 16384 for a side of 64.
    const int channels = format == GL_RED ? 1 : 4;
    uploadMipmapped(static_cast<GLint>(internal), format,
                    {size, size, channels, {first, first + static_cast<std::size_t>(size) * size * channels}});
    setSampling(true, wrap);
    return t;
}

// Refuses empty names, a leading slash, backslashes and any path part that is exactly "..". Dots
// within a part are allowed, as in "ui/a..b.png".
bool safeAssetName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos) return false;
    for (const auto& part : std::filesystem::path(name))
        if (part == "..") return false;
    return true;
}

// A repeatable pseudo-random value from 0 to 1 for a lattice point. Coordinates wrap into 0 to
// period - 1, which is what makes the noise tile; the second addition of period is for negatives,
// since % keeps their sign: -1 with period 8 becomes 7. The mixing is done unsigned, where
// overflow is well defined.
float hashAt(int x, int y, int period, unsigned seed) {
    x = ((x % period) + period) % period;
    y = ((y % period) + period) % period;
    unsigned h = static_cast<unsigned>(x) * 374761393u + static_cast<unsigned>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}

// Blends the values at the four lattice points around (x, y). The weights are eased, 0.25 becoming
// about 0.16 while 0.5 stays 0.5, so the slope is zero at lattice lines and the cells do not show
// as creases.
float smoothNoise(float x, float y, int period, unsigned seed) {
    const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(ix), fy = y - static_cast<float>(iy);
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float a = hashAt(ix, iy, period, seed), b = hashAt(ix + 1, iy, period, seed);
    const float c = hashAt(ix, iy + 1, period, seed), d = hashAt(ix + 1, iy + 1, period, seed);
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

}  // namespace

std::string makeNoisePattern(int size, unsigned seed) {
    std::string out(static_cast<std::size_t>(size * size), '\0');
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float value = 0.0f, amplitude = 0.5f, total = 0.0f;
            for (int octave = 0; octave < 5; ++octave) {
                // The octaves have 8, 16, 32, 64 and 128 cells across the image. For a size of 256
                // the first moves one cell every 32 pixels, so pixel 256 would land on cell 8,
                // which wraps to 0 and joins the left edge.
                const int period = 8 << octave;
                const float scale = static_cast<float>(period) / static_cast<float>(size);
                value += smoothNoise(static_cast<float>(x) * scale, static_cast<float>(y) * scale, period, seed + octave) * amplitude;
                total += amplitude;
                amplitude *= 0.5f;
            }
            // The amplitudes add up to 0.96875; dividing by that sum brings the value back to the
            // range 0 to 1 before it is scaled to a byte.
            out[static_cast<std::size_t>(y * size + x)] = static_cast<char>(std::lround(value / total * 255.0f));
        }
    }
    return out;
}

namespace {
constexpr int kNoiseSize = 256;
}

// The worker's lambda captures nothing, so it shares no state with the library while it runs. The
// fixed seed gives the same pattern on every run.
TextureLibrary::TextureLibrary(std::filesystem::path assetDir)
    : assetDir_(std::move(assetDir)),
      noisePattern_(std::async(std::launch::async, [] { return makeNoisePattern(kNoiseSize, 7u); })) {}

TextureRef TextureLibrary::noise() {
    constexpr int kSize = kNoiseSize;
    if (!noise_) {
        // Waits if the worker has not finished. A future gives its result only once, so this must
        // stay behind the check of noise_.
        const std::string pattern = noisePattern_.get();
        noise_ = makeSquareTexture(kSize, GL_R8, GL_RED, pattern.data(), GL_REPEAT);
    }
    return {noise_.id(), kSize, kSize, false};
}

std::string makeBlobShadowPattern(int size) {
    std::string pattern(static_cast<std::size_t>(size) * size, '\0');
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Distance outside a rounded rectangle inset from the edges, in
            // fractions of the side; the shade fades over the last 20 %.
            const float u = std::abs((static_cast<float>(x) + 0.5f) / static_cast<float>(size) - 0.5f);
            const float v = std::abs((static_cast<float>(y) + 0.5f) / static_cast<float>(size) - 0.5f);
            // The core reaches 0.3 of the side from the centre. A point 0.4 out along one axis is
            // 0.1 outside it, so t is 0.5 and the shade about half; at the edge itself, 0.2
            // outside, it is zero.
            const float qx = std::max(u - 0.3f, 0.0f), qy = std::max(v - 0.3f, 0.0f);
            const float outside = std::sqrt(qx * qx + qy * qy);
            const float t = std::clamp(1.0f - outside / 0.2f, 0.0f, 1.0f);
            pattern[static_cast<std::size_t>(y) * size + x] = static_cast<char>(std::lround(255.0f * t * t * (3.0f - 2.0f * t)));
        }
    return pattern;
}

TextureRef TextureLibrary::blobShadow() {
    constexpr int kSize = 64;
    if (!blobShadow_) {
        const std::string coverage = makeBlobShadowPattern(kSize);
        std::string pixels(static_cast<std::size_t>(kSize) * kSize * 4, '\xff');
        // Colour stays at 0xff throughout; only each pixel's fourth byte, its alpha, takes the
        // coverage.
        for (std::size_t i = 0; i < coverage.size(); ++i) pixels[i * 4 + 3] = coverage[i];
        blobShadow_ = makeSquareTexture(kSize, GL_RGBA8, GL_RGBA, pixels.data(), GL_CLAMP_TO_EDGE);
    }
    return {blobShadow_.id(), kSize, kSize, false};
}

TextureRef TextureLibrary::get(const std::string& name) {
    if (auto t = targets_.find(name); t != targets_.end())
        return {t->second.color.id(), t->second.width, t->second.height, true, true};
    if (auto it = images_.find(name); it != images_.end()) return it->second.second;
    // A failed name is not tried again, even if the file appears later, but a target made under
    // that name is still found since targets are looked up first.
    if (failed_.count(name)) return {};
    return loadImage(name);
}

TextureRef TextureLibrary::loadImage(const std::string& name) {
    if (!safeAssetName(name)) {
        failed_.insert(name);
        logWarning("texture '" + name + "' refused: it must be a path inside the asset folder");
        return {};
    }
    std::filesystem::path path = assetDir_ / name;
    std::error_code ec;
    // The extension is added only when the exact name is no file and has none of its own:
    // "ui/coin" becomes "ui/coin.png".
    if (!std::filesystem::is_regular_file(path, ec) && path.extension().empty()) path += ".png";
    ImagePixels image;
    std::string error;
    if (!readImageFile(path, 4, image, error)) {
        failed_.insert(name);
        logWarning("texture '" + name + "' not drawn: " + error);
        return {};
    }
    const int w = image.width, h = image.height;
    gl::Texture texture = gl::Texture::create();
    gl::api.BindTexture(GL_TEXTURE_2D, texture.id());
    uploadMipmapped(GL_RGBA8, GL_RGBA, {w, h, 4, std::move(image.data)});
    setSampling(true, GL_REPEAT, blendMips_);
    const TextureRef ref{texture.id(), w, h, false};
    images_.emplace(name, std::make_pair(std::move(texture), ref));
    return ref;
}

bool makeRenderTarget(RenderTarget& t, int width, int height, GLenum colorInternal, GLenum colorFormat) {
    t = RenderTarget{};
    t.width = width;
    t.height = height;
    t.color = gl::Texture::create();
    gl::api.BindTexture(GL_TEXTURE_2D, t.color.id());
    gl::api.TexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(colorInternal), width, height, 0, colorFormat, GL_UNSIGNED_BYTE,
                       nullptr);
    setSampling(false, GL_CLAMP_TO_EDGE);
    t.depth = gl::Texture::create();
    gl::api.BindTexture(GL_TEXTURE_2D, t.depth.id());
    gl::api.TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, width, height, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    // Without this the default minifying filter would expect mipmaps, which this texture does not
    // have, and sampling it would treat it as incomplete.
    gl::api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl::api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    t.framebuffer = gl::Framebuffer::create();
    gl::api.BindFramebuffer(GL_FRAMEBUFFER, t.framebuffer.id());
    gl::api.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color.id(), 0);
    gl::api.FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, t.depth.id(), 0);
    const GLenum status = gl::api.CheckFramebufferStatus(GL_FRAMEBUFFER);
    // This leaves the default framebuffer bound, not the one bound before the call, so a caller in
    // the middle of a pass must bind its own again.
    gl::api.BindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status == GL_FRAMEBUFFER_COMPLETE) return true;
    t = RenderTarget{};
    return false;
}

float TextureLibrary::shownAspect(const std::string& name) const {
    // The 0 for a target not yet shown makes targetSizeFor() answer with its whole box.
    const auto it = shownAspects_.find(name);
    return it == shownAspects_.end() ? 0.0f : it->second;
}

// Map entries do not move when others are added, so the pointer outlasts calls for other names. A
// change of size rebuilds the target in place, after which a TextureRef taken earlier may no
// longer name its texture.
RenderTarget* TextureLibrary::target(const std::string& name, int width, int height) {
    RenderTarget& t = targets_[name];
    if (t.framebuffer && t.width == width && t.height == height) return &t;
    if (!makeRenderTarget(t, width, height, GL_RGBA8, GL_RGBA)) {
        logError("camera target '" + name + "' cannot be made (its framebuffer is incomplete)");
        // The lookup above created an entry; left behind empty, it would make get() return a
        // reference without a texture instead of trying an image file.
        targets_.erase(name);
        return nullptr;
    }
    return &t;
}

}  // namespace cs
