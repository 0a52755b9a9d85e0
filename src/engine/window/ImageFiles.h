#pragma once
// Reading and writing image files (PNG, JPEG in; PNG out). The one place
// the image codec lives.
#include <filesystem>
#include <string>
#include <vector>

namespace cs {

struct ImagePixels {
    int width = 0;
    int height = 0;
    int channels = 0;                  // 3 (RGB) or 4 (RGBA), as asked for
    std::vector<unsigned char> data;   // rows from the top
};

// Reads an image file as RGB (channels 3) or RGBA (channels 4). Returns false
// with error set when the file is missing or not an image.
bool readImageFile(const std::filesystem::path& file, int channels, ImagePixels& out, std::string& error);
// Writes rows from the top as a PNG. Returns false with error set when the
// file cannot be written.
bool writePngFile(const std::filesystem::path& file, const ImagePixels& image, std::string& error);

}  // namespace cs
