#include "engine/window/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "platform/Log.h"

namespace cs {

namespace {
constexpr std::uint64_t kKeepFrames = 120;
constexpr int kMaxPixelSize = 400;

const char* fontFile(bool bold) { return bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf"; }
}  // namespace

void TextCache::FontCloser::operator()(TTF_Font* f) const {
    if (f) TTF_CloseFont(f);
}

TextCache::TextCache(std::vector<std::filesystem::path> fontDirs) : fontDirs_(std::move(fontDirs)) {
    ttfReady_ = TTF_WasInit() || TTF_Init() == 0;
    if (!ttfReady_) logError(std::string("text cannot be drawn: SDL_ttf did not start (") + TTF_GetError() + ")");
}

TextCache::~TextCache() {
    entries_.clear();
    fonts_.clear();
    if (ttfReady_) TTF_Quit();
}

TTF_Font* TextCache::font(int pixelSize, bool bold) {
    if (!ttfReady_ || fontMissing_) return nullptr;
    pixelSize = std::clamp(pixelSize, 4, kMaxPixelSize);
    auto key = std::make_pair(pixelSize, bold);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second.get();
    for (const auto& dir : fontDirs_) {
        const auto path = dir / fontFile(bold);
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) continue;
        if (TTF_Font* f = TTF_OpenFont(path.string().c_str(), pixelSize)) {
            TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
            return fonts_.emplace(key, std::unique_ptr<TTF_Font, FontCloser>(f)).first->second.get();
        }
        logError("font " + path.string() + " cannot be read: " + TTF_GetError());
    }
    std::string where;
    for (const auto& dir : fontDirs_) where += (where.empty() ? "" : ", ") + dir.string();
    logError(std::string("labels are not drawn: font ") + fontFile(bold) + " is missing (looked in " + where + ")");
    fontMissing_ = true;
    return nullptr;
}

int TextCache::measure(const std::string& text, int pixelSize, bool bold) {
    TTF_Font* f = font(pixelSize, bold);
    int w = 0, h = 0;
    if (!f || TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) return 0;
    return w;
}

TextureRef TextCache::get(const std::string& text, int pixelSize, bool bold, int wrapWidth) {
    if (text.empty()) return {};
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
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(rendered);
    if (!rgba) return {};
    Entry e;
    e.texture = gl::Texture::create();
    gl::api.BindTexture(GL_TEXTURE_2D, e.texture.id());
    gl::api.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Rows are padded to the pitch; upload row by row when they are.
    if (rgba->pitch == rgba->w * 4) {
        gl::api.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
    } else {
        std::vector<unsigned char> packed(static_cast<std::size_t>(rgba->w * rgba->h * 4));
        for (int y = 0; y < rgba->h; ++y)
            std::copy_n(static_cast<const unsigned char*>(rgba->pixels) + y * rgba->pitch, rgba->w * 4,
                        packed.begin() + y * rgba->w * 4);
        gl::api.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, packed.data());
    }
    gl::api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl::api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    e.ref = {e.texture.id(), rgba->w, rgba->h, false};
    e.lastUsed = frame_;
    SDL_FreeSurface(rgba);
    const TextureRef ref = e.ref;
    entries_.emplace(std::move(key), std::move(e));
    return ref;
}

void TextCache::endFrame() {
    ++frame_;
    for (auto it = entries_.begin(); it != entries_.end();)
        it = frame_ - it->second.lastUsed > kKeepFrames ? entries_.erase(it) : std::next(it);
}

}  // namespace cs
