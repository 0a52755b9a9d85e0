/*
 * Shrinks a texture on the CPU and uploads every size, largest first. uploadMipmapped feeds each
 * level back into halveImage until 1x1 has been sent, with an image without bytes marking the end.
 */
#include "engine/window/MipChain.h"

#include <algorithm>

namespace cs {

MipImage halveImage(const MipImage& image) {
    MipImage half;
    // An odd side loses its last row or column: width 5 becomes 2, and column 4 is not sampled.
    half.width = std::max(1, image.width / 2);
    half.height = std::max(1, image.height / 2);
    half.channels = image.channels;
    half.bytes.resize(static_cast<std::size_t>(half.width) * half.height * image.channels);
    // Where a side above is 1 pixel, both samples along it are that pixel.
    const int stepX = image.width > 1 ? 1 : 0, stepY = image.height > 1 ? 1 : 0;
    const auto at = [&](int x, int y, int c) {
        return static_cast<unsigned>(image.bytes[(static_cast<std::size_t>(y) * image.width + x) * image.channels + c]);
    };
    for (int y = 0; y < half.height; ++y)
        for (int x = 0; x < half.width; ++x) {
            const int sx = x * 2 * stepX, sy = y * 2 * stepY;
            for (int c = 0; c < image.channels; ++c) {
                // Adding 2 before dividing rounds to nearest: 1, 2, 2, 2 sum to 7 and give 2,
                // where 7 / 4 would give 1.
                const unsigned sum = at(sx, sy, c) + at(sx + stepX, sy, c) + at(sx, sy + stepY, c) + at(sx + stepX, sy + stepY, c);
                half.bytes[(static_cast<std::size_t>(y) * half.width + x) * image.channels + c] = static_cast<unsigned char>((sum + 2) / 4);
            }
        }
    return half;
}

void uploadMipmapped(GLint internal, GLenum format, const MipImage& image) {
    // Rows have no padding, so a 3-pixel row of one channel is 3 bytes; the default alignment of 4
    // would misread it.
    gl::api.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl::api.TexImage2D(GL_TEXTURE_2D, 0, internal, image.width, image.height, 0, format, GL_UNSIGNED_BYTE, image.bytes.data());
    MipImage level = image.width > 1 || image.height > 1 ? halveImage(image) : MipImage{};
    // A 4x2 image gets level 1 at 2x1 and level 2 at 1x1, then stops.
    for (GLint mip = 1; !level.bytes.empty(); ++mip) {
        gl::api.TexImage2D(GL_TEXTURE_2D, mip, internal, level.width, level.height, 0, format, GL_UNSIGNED_BYTE, level.bytes.data());
        level = level.width > 1 || level.height > 1 ? halveImage(level) : MipImage{};
    }
}

}  // namespace cs
