#pragma once
// Draws a recorded UI pass in as few draw calls as its textures allow: every
// shape's corners go into one vertex buffer, and a run of shapes is drawn at
// once until a shape needs another texture than the run's. On a software
// rasteriser each draw call costs about as much as a small shape's pixels,
// and a menu holds a hundred shapes.
#include <string>
#include <vector>

#include "engine/window/GlObjects.h"
#include "engine/window/Shaders.h"
#include "platform/Math.h"

namespace cs {

// One rounded, shaded or textured rectangle, in framebuffer pixels (y down),
// turned about its centre by turn radians clockwise.
struct UiQuad {
    Vec4 rect, top, bottom, uv;
    float radius;
    float turn;
    GLuint texture;
    bool operator==(const UiQuad&) const = default;
};

class UiBatch {
public:
    UiBatch(ShaderDialect dialect, std::string& error);
    // Draws the quads in order, blended over the bound framebuffer of
    // width x height pixels.
    void draw(const std::vector<UiQuad>& quads, int width, int height);

private:
    // Plain floats, packed as the vertex shader reads them.
    struct Vertex {
        float position[2];  // framebuffer pixels, y down
        float local[2];     // pixels from the quad's unturned top-left corner
        float shape[3];     // half width, half height, corner radius
        float color[4];
        float uv[2];
        float textured;
    };
    void add(const UiQuad& quad);
    void drawRun(std::size_t first, std::size_t count, GLuint texture) const;

    gl::Program program_;
    gl::VertexArray vao_;
    gl::Buffer buffer_;
    std::vector<Vertex> vertices_;
    std::size_t capacity_ = 0;  // vertices the buffer holds
};

}  // namespace cs
