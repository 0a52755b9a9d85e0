/*
 * Turns strings into GL textures through SDL_ttf and remembers both textures and measured widths.
 * On a miss, get() sets the face of the asked weight to the right size, renders the text, keeps
 * its alpha and uploads that as a one-channel texture. Each hit stamps the entry with frame_, and
 * endFrame() advances that counter and drops what has gone unused. The counter is the only clock
 * here, so without endFrame() nothing would be released before destruction.
 */
#include "engine/window/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "engine/window/Textures.h"
#include "platform/Log.h"

namespace cs {

namespace {
// An entry last used in frame 10 survives while frame_ is at most 130 and goes when it reaches
// 131.
constexpr std::uint64_t kKeepFrames = 120;
// Texts not drawn in the last frame may hold this many pixels (a megabyte)
// before the oldest go early: a readout that changes every few frames would
// otherwise keep two seconds of its past values.
constexpr std::size_t kUnusedPixelBudget = 512 * 512;
constexpr int kMaxPixelSize = 400;

const char* fontFile(bool bold) { return bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf"; }

// The alpha of each pixel of rendered text, rows packed from the top.
std::vector<unsigned char> coverageOf(SDL_Surface& rendered) {
    // Converting to ARGB8888 puts alpha in the top eight bits of each 32-bit pixel, whatever
    // format the text was rendered in.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(&rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) return {};
    std::vector<unsigned char> alpha(static_cast<std::size_t>(argb->w) * static_cast<std::size_t>(argb->h));
    for (int y = 0; y < argb->h; ++y) {
        // The pitch counts bytes and may be more than four times the width, so rows are stepped in
        // bytes before the cast.
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const unsigned char*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < argb->w; ++x) alpha[static_cast<std::size_t>(y) * argb->w + x] = static_cast<unsigned char>(row[x] >> 24);
    }
    SDL_FreeSurface(argb);
    return alpha;
}

std::size_t pixelsOf(const TextureRef& ref) {
    return static_cast<std::size_t>(ref.width) * static_cast<std::size_t>(ref.height);
}
}  // namespace

void TextCache::FontCloser::operator()(TTF_Font* f) const {
    if (f) TTF_CloseFont(f);
}

TextCache::TextCache(std::vector<std::filesystem::path> fontDirs) : fontDirs_(std::move(fontDirs)) {
    // SDL_ttf counts its users: each cache starts it and ends its own share.
    ttfReady_ = TTF_Init() == 0;
    if (!ttfReady_) logError(std::string("text cannot be drawn: SDL_ttf did not start (") + TTF_GetError() + ")");
}

TextCache::~TextCache() {
    entries_.clear();
    // The faces must be closed before TTF_Quit(); left to the members' own destruction, they would
    // be closed after it.
    for (auto& face : faces_) face.font.reset();
    if (ttfReady_) TTF_Quit();
}

// Tries the folders in order; a file that is there but cannot be opened is logged and the search
// goes on. When no folder yields a font, fontMissing_ makes font() give up at once from then on,
// for both weights, so the message is not repeated every frame.
TTF_Font* TextCache::open(bool bold, int pixelSize) {
    for (const auto& dir : fontDirs_) {
        const auto path = dir / fontFile(bold);
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) continue;
        if (TTF_Font* f = TTF_OpenFont(path.string().c_str(), pixelSize)) {
            TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
            return f;
        }
        logError("font " + path.string() + " cannot be read: " + TTF_GetError());
    }
    std::string where;
    for (const auto& dir : fontDirs_) where += (where.empty() ? "" : ", ") + dir.string();
    logError(std::string("labels are not drawn: font ") + fontFile(bold) + " is missing (looked in " + where + ")");
    fontMissing_ = true;
    return nullptr;
}

// The face is shared by all sizes of its weight, so the returned pointer has the asked size only
// until the next call for that weight. Use it at once and do not keep it.
TTF_Font* TextCache::font(int pixelSize, bool bold) {
    if (!ttfReady_ || fontMissing_) return nullptr;
    pixelSize = std::clamp(pixelSize, 4, kMaxPixelSize);
    Face& face = faces_[bold ? 1 : 0];
    if (!face.font) {
        face.font.reset(open(bold, pixelSize));
        if (!face.font) return nullptr;
        face.pixelSize = pixelSize;
    }
    if (face.pixelSize != pixelSize) {
        // On failure face.pixelSize keeps its old value, so the next request for this size tries
        // again.
        if (TTF_SetFontSize(face.font.get(), pixelSize) != 0) {
            logError(std::string("font ") + fontFile(bold) + " cannot be set to " + std::to_string(pixelSize) +
                     " px: " + TTF_GetError());
            return nullptr;
        }
        face.pixelSize = pixelSize;
    }
    return face.font.get();
}

int TextCache::measure(const std::string& text, int pixelSize, bool bold) {
    WidthKey key{text, pixelSize, bold};
    if (auto it = widths_.find(key); it != widths_.end()) {
        it->second.lastUsed = frame_;
        return it->second.pixels;
    }
    TTF_Font* f = font(pixelSize, bold);
    int w = 0, h = 0;
    // A failed measurement is not stored, so 0 is returned now and the text is measured afresh
    // next time.
    if (!f || TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) return 0;
    widths_.emplace(std::move(key), Width{w, frame_});
    return w;
}

TextureRef TextCache::get(const std::string& text, int pixelSize, bool bold, int wrapWidth) {
    if (text.empty()) return {};
    // The key holds the size as asked, before font() clamps it, so 400 and 500 make two entries
    // rendered at the same size.
    Key key{text, pixelSize, bold, wrapWidth};
    if (auto it = entries_.find(key); it != entries_.end()) {
        it->second.lastUsed = frame_;
        return it->second.ref;
    }
    TTF_Font* f = font(pixelSize, bold);
    if (!f) return {};
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* rendered = wrapWidth > 0 ? TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), white, static_cast<Uint32>(wrapWidth))
                                          : TTF_RenderUTF8_Blended(f, text.c_str(), white);
    if (!rendered) return {};
    const std::vector<unsigned char> coverage = coverageOf(*rendered);
    const int width = rendered->w, height = rendered->h;
    SDL_FreeSurface(rendered);
    if (coverage.empty()) return {};
    Entry e;
    e.texture = gl::Texture::create();
    gl::api.BindTexture(GL_TEXTURE_2D, e.texture.id());
    // Rows are packed one byte per pixel, while GL by default expects each to start at a multiple
    // of four: a row 5 pixels wide would be read as 8 bytes and the text would come out skewed.
    gl::api.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The text is white throughout: only its coverage is kept, a quarter of
    // the bytes, and read back as white with that alpha.
    gl::api.TexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, coverage.data());
    gl::api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
    gl::api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
    gl::api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
    gl::api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
    setSampling(false, GL_CLAMP_TO_EDGE);
    e.ref = {e.texture.id(), width, height, false};
    e.lastUsed = frame_;
    // Taken before e is moved into the map.
    const TextureRef ref = e.ref;
    entries_.emplace(std::move(key), std::move(e));
    return ref;
}

void TextCache::endFrame() {
    // Advanced first, so whatever was used in the frame just ended now has lastUsed equal to
    // frame_ - 1.
    ++frame_;
    const auto stale = [&](std::uint64_t lastUsed) { return frame_ - lastUsed > kKeepFrames; };
    for (auto it = entries_.begin(); it != entries_.end();) it = stale(it->second.lastUsed) ? entries_.erase(it) : std::next(it);
    for (auto it = widths_.begin(); it != widths_.end();) it = stale(it->second.lastUsed) ? widths_.erase(it) : std::next(it);
    dropUnusedOverBudget();
}

void TextCache::dropUnusedOverBudget() {
    std::vector<std::map<Key, Entry>::iterator> unused;
    std::size_t pixels = 0;
    // Texts used in the frame just ended are left out and so kept, however many pixels they hold.
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
        if (it->second.lastUsed + 1 < frame_) {
            unused.push_back(it);
            pixels += pixelsOf(it->second.ref);
        }
    if (pixels <= kUnusedPixelBudget) return;
    std::sort(unused.begin(), unused.end(), [](const auto& a, const auto& b) { return a->second.lastUsed < b->second.lastUsed; });
    // Erasing from a map leaves iterators to its other elements valid, so the list can be walked
    // while entries go. With ten unused texts of 256 x 128, 327680 pixels in all, the two oldest
    // go and the remaining 262144 just meet the budget.
    for (const auto& it : unused) {
        if (pixels <= kUnusedPixelBudget) break;
        pixels -= pixelsOf(it->second.ref);
        entries_.erase(it);
    }
}

}  // namespace cs
