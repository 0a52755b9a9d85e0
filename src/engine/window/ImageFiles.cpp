/*
 * Decodes PNG and JPEG files into 8-bit pixels and encodes such pixels as PNG, through stb
 * libraries compiled with internal linkage here. Both functions return false with error filled in
 * on failure, and leave error as it was on success.
 */
#include "engine/window/ImageFiles.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb_image.h>
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include <memory>

namespace cs {

bool readImageFile(const std::filesystem::path& file, int channels, ImagePixels& out, std::string& error) {
    int w = 0, h = 0, inFile = 0;
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels(stbi_load(file.string().c_str(), &w, &h, &inFile, channels),
                                                     stbi_image_free);
    // Nothing has been written to out yet, so a failed read leaves the caller's pixels as they
    // were.
    if (!pixels) {
        error = "cannot read " + file.string() + " (" + stbi_failure_reason() + ")";
        return false;
    }
    out.width = w;
    out.height = h;
    // The decoder converts to the count asked for, so inFile plays no part in the size: a 2x2 RGBA
    // file read with 3 channels gives 12 bytes.
    out.channels = channels;
    out.data.assign(pixels.get(), pixels.get() + static_cast<std::size_t>(w) * h * channels);
    return true;
}

bool writePngFile(const std::filesystem::path& file, const ImagePixels& image, std::string& error) {
    if (!stbi_write_png(file.string().c_str(), image.width, image.height, image.channels, image.data.data(),
                        image.width * image.channels)) {
        error = "cannot write '" + file.string() + "'";
        return false;
    }
    return true;
}

}  // namespace cs
