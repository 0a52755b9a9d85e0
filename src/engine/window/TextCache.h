#pragma once
// Label text drawn with the bundled font: each distinct text, size and
// weight is rendered once into a texture and kept while it is in use.
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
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
    // Drops texts that were not drawn or measured for a while, and sooner
    // the oldest of them once they hold too many pixels; call once a frame.
    void endFrame();
    bool fontAvailable() const { return !fontMissing_; }

private:
    struct Entry {
        gl::Texture texture;
        TextureRef ref;
        std::uint64_t lastUsed = 0;
    };
    struct Width {
        int pixels = 0;
        std::uint64_t lastUsed = 0;
    };
    using Key = std::tuple<std::string, int, bool, int>;
    using WidthKey = std::tuple<std::string, int, bool>;
    struct FontCloser {
        void operator()(TTF_Font* f) const;
    };
    // One open face per weight, set to the size asked for: a face per size
    // kept its own tables, glyph cache and shaping plans.
    struct Face {
        std::unique_ptr<TTF_Font, FontCloser> font;
        int pixelSize = 0;
    };

    TTF_Font* font(int pixelSize, bool bold);
    TTF_Font* open(bool bold, int pixelSize);
    void dropUnusedOverBudget();

    std::vector<std::filesystem::path> fontDirs_;
    std::array<Face, 2> faces_;  // regular, bold
    std::map<Key, Entry> entries_;
    std::map<WidthKey, Width> widths_;
    std::uint64_t frame_ = 0;
    bool fontMissing_ = false;
    bool ttfReady_ = false;
};

}  // namespace cs
