#pragma once
// Label text drawn with the bundled font: each distinct text, size and
// weight is rendered once into a texture and kept while it is in use.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <cstdint>
#include <tuple>
#include <vector>

#include "engine/window/GlObjects.h"
#include "engine/window/Textures.h"

typedef struct _TTF_Font TTF_Font;

namespace cs {

class TextCache {
public:
    // Looks for the fonts under each folder in turn.
    explicit TextCache(std::vector<std::filesystem::path> fontDirs);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // White text with alpha; wrapWidth > 0 wraps lines at that many pixels.
    TextureRef get(const std::string& text, int pixelSize, bool bold, int wrapWidth);
    // Width in pixels of one line of text.
    int measure(const std::string& text, int pixelSize, bool bold);
    // Drops texts that were not drawn for a while; call once a frame.
    void endFrame();
    bool fontAvailable() const { return !fontMissing_; }

private:
    struct Entry {
        gl::Texture texture;
        TextureRef ref;
        std::uint64_t lastUsed = 0;
    };
    using Key = std::tuple<std::string, int, bool, int>;
    TTF_Font* font(int pixelSize, bool bold);

    std::vector<std::filesystem::path> fontDirs_;
    struct FontCloser {
        void operator()(TTF_Font* f) const;
    };
    std::map<std::pair<int, bool>, std::unique_ptr<TTF_Font, FontCloser>> fonts_;
    std::map<Key, Entry> entries_;
    std::uint64_t frame_ = 0;
    bool fontMissing_ = false;
    bool ttfReady_ = false;
};

}  // namespace cs
