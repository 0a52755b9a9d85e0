/*
 * Reads an image file into memory on construction, then answers from that copy for single pixels
 * or whole rectangles; loaded() is to be checked before any pixel is read.
 */
#pragma once
// A screenshot read back for the windowed render tests, checked by pixel.
#include <filesystem>

#include "engine/window/ImageFiles.h"

namespace cs::test {

struct Rgb {
    int r, g, b;
};

class Picture {
public:
    explicit Picture(const std::filesystem::path& path) {
        std::string error;
        // The error text is dropped, so a failed read shows only in loaded().
        loaded_ = cs::readImageFile(path, 3, image_, error);
    }
    bool loaded() const { return loaded_; }
    int width() const { return image_.width; }
    int height() const { return image_.height; }
    Rgb at(int x, int y) const {
        // Rows lie end to end, three bytes a pixel: at width 1280, (640, 420) starts at byte
        // 1614720. The point must be inside the image.
        const unsigned char* p = image_.data.data() + (static_cast<std::size_t>(y) * image_.width + x) * 3;
        return {p[0], p[1], p[2]};
    }
    // Counts the pixels of a rectangle that pass a test.
    template <class Test>
    int count(int x0, int y0, int x1, int y1, Test test) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += test(at(x, y)) ? 1 : 0;
        return n;
    }
    // x1 and y1 are exclusive; the rectangle needs at least one pixel, since n divides.
    Rgb mean(int x0, int y0, int x1, int y1) const {
        long r = 0, g = 0, b = 0, n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x, ++n) {
                const Rgb c = at(x, y);
                r += c.r, g += c.g, b += c.b;
            }
        return {static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(b / n)};
    }

private:
    cs::ImagePixels image_;
    bool loaded_ = false;
};

}  // namespace cs::test
