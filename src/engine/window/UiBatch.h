#pragma once
// Draws a recorded UI pass in few draw calls: every shape is cut into the
// pieces of UiPieces.h, which go into one vertex buffer layer by layer, and
// within a layer the pieces of one program and texture are drawn at once.
// On a software rasteriser each draw call costs about as much as a small
// shape's pixels, and a menu holds a hundred shapes.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/window/GlObjects.h"
#include "engine/window/OnDemandProgram.h"
#include "engine/window/Shaders.h"
#include "engine/window/UiPieces.h"
#include "platform/Math.h"

namespace cs {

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
    // One piece of a quad, in the draw order; its run draws count vertices
    // from first with one program and texture.
    struct Entry {
        int layer;
        UiFill fill;
        GLuint texture;
        std::uint32_t quad;
        Vec4 local;
    };
    struct Run {
        UiFill fill;
        GLuint texture;
        std::size_t first, count;
    };
    void gather(const std::vector<UiQuad>& quads);
    void add(const UiQuad& quad, const Vec4& piece);
    const gl::Program& programFor(UiFill fill);

    gl::Program program_;  // the shaped one, which draws any piece
    OnDemandProgram plain_, textured_;
    gl::VertexArray vao_;
    gl::Buffer buffer_;
    std::vector<Vertex> vertices_;
    std::vector<UiPiece> pieces_;
    std::vector<Entry> entries_;
    std::vector<Run> runs_;
    std::size_t capacity_ = 0;  // vertices the buffer holds
};

}  // namespace cs
