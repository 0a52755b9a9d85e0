#pragma once
// The smaller sizes of a texture, made on the CPU. Asking the driver for
// them costs a software rasteriser more than the whole first frame: it makes
// them by drawing, and compiles a drawing program for that on its first
// use. A box average of the size above is what a GPU would make too, and
// for the game's small textures it takes a fraction of a millisecond.
#include <cstddef>
#include <vector>

#include "engine/window/GlApi.h"

namespace cs {

struct MipImage {
    int width = 0;
    int height = 0;
    int channels = 0;
    std::vector<unsigned char> bytes;  // rows top to bottom, tightly packed
};

// The next size down: each side halved (rounded down, at least 1), each
// pixel the rounded mean of the 2x2 block above it (of the pixels there are,
// where the side above is 1).
MipImage halveImage(const MipImage& image);

// Uploads `image` (channels 1: format GL_RED, 4: GL_RGBA) and every smaller
// size down to 1x1 into the texture bound to GL_TEXTURE_2D.
void uploadMipmapped(GLint internal, GLenum format, const MipImage& image);

}  // namespace cs
