/*
 * Expands each quad into two triangles on the CPU, uploads them all together and draws them in
 * runs that share a texture. draw() calls add() for every quad, then walks the same list in the
 * same order, so quad i always owns vertices 6i to 6i + 5 and drawRun() can count in quads. The
 * Vertex struct, the attribute calls in the constructor and the shader's locations describe one
 * layout and must change together. No blend state is set here, so the caller's applies.
 */
#include "engine/window/UiBatch.h"

#include <cmath>
#include <cstddef>

#include "engine/window/GlUniforms.h"

namespace cs {

namespace {

// Maps framebuffer pixels with y down to clip space with y up: on a screen of 800 x 600, (0, 0)
// goes to (-1, 1) and (400, 300) to (0, 0). The shape and the textured flag are flat because all
// six corners of a quad carry the same values.
const char* kVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aLocal;
layout(location = 2) in vec3 aShape;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec2 aUv;
layout(location = 5) in float aTextured;
uniform vec2 uScreen;
out vec2 vLocal;
flat out vec3 vShape;
out vec4 vColor;
out vec2 vUv;
flat out float vTextured;
void main() {
    vLocal = aLocal;
    vShape = aShape;
    vColor = aColor;
    vUv = aUv;
    vTextured = aTextured;
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// The rounded rectangle's edge is antialiased from its distance field; the
// top-to-bottom shade is interpolated between the corners.
const char* kFragment = R"(
in vec2 vLocal;
flat in vec3 vShape;
in vec4 vColor;
in vec2 vUv;
flat in float vTextured;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec2 halfSize = vShape.xy;
    float r = min(vShape.z, min(halfSize.x, halfSize.y));
    vec2 q = abs(vLocal - halfSize) - (halfSize - vec2(r));
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
    float coverage = clamp(0.5 - d, 0.0, 1.0);
    vec4 color = vColor;
    if (vTextured > 0.5) color *= texture(uTexture, vUv);
    fragColor = vec4(color.rgb, color.a * coverage);
}
)";

const ProgramSource kUiBatchProgram{"ui", kVertex, kFragment};

// The offset is in bytes into the buffer bound to GL_ARRAY_BUFFER, so the vertex array and the
// buffer must both be bound before this is called.
void attribute(GLuint index, int size, GLsizei stride, std::size_t offset) {
    gl::api.EnableVertexAttribArray(index);
    gl::api.VertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
}

}  // namespace

UiBatch::UiBatch(ShaderDialect dialect, std::string& error) {
    program_ = buildProgram(kUiBatchProgram, dialect, error);
    // The error string must be empty on entry: text already in it would end the setup here even
    // when the program was built. After a return here there is no vertex array or buffer to draw
    // with.
    if (!error.empty()) return;
    static_assert(sizeof(Vertex) == sizeof(float) * 14, "vertices are packed floats");
    constexpr auto stride = static_cast<GLsizei>(sizeof(Vertex));
    vao_ = gl::VertexArray::create();
    buffer_ = gl::Buffer::create();
    gl::api.BindVertexArray(vao_.id());
    gl::api.BindBuffer(GL_ARRAY_BUFFER, buffer_.id());
    attribute(0, 2, stride, offsetof(Vertex, position));
    attribute(1, 2, stride, offsetof(Vertex, local));
    attribute(2, 3, stride, offsetof(Vertex, shape));
    attribute(3, 4, stride, offsetof(Vertex, color));
    attribute(4, 2, stride, offsetof(Vertex, uv));
    attribute(5, 1, stride, offsetof(Vertex, textured));
    gl::api.BindVertexArray(0);
}

void UiBatch::add(const UiQuad& q) {
    const Vec2 size{q.rect.z, q.rect.w};
    const Vec2 centre = Vec2(q.rect.x, q.rect.y) + 0.5f * size;
    const float c = std::cos(q.turn), s = std::sin(q.turn);
    auto corner = [&](float x, float y) {
        const Vec2 d = (Vec2(x, y) - 0.5f) * size;
        // Only the position is turned. The local coordinates stay unturned, so the fragment shader
        // can measure its distance to an upright rectangle. As y points down, a positive turn is
        // clockwise: a quarter turn takes (10, 0) to (0, 10).
        const Vec2 at = centre + Vec2(d.x * c - d.y * s, d.x * s + d.y * c);
        const Vec4& color = y < 0.5f ? q.top : q.bottom;
        vertices_.push_back({{at.x, at.y},
                             {x * size.x, y * size.y},
                             {0.5f * size.x, 0.5f * size.y, q.radius},
                             {color.r, color.g, color.b, color.a},
                             {glm::mix(q.uv.x, q.uv.z, x), glm::mix(q.uv.y, q.uv.w, y)},
                             q.texture ? 1.0f : 0.0f});
    };
    // Two triangles share the diagonal from top left to bottom right. There is no index buffer, so
    // those two corners are stored twice.
    corner(0, 0), corner(1, 0), corner(1, 1);
    corner(0, 0), corner(1, 1), corner(0, 1);
}

void UiBatch::drawRun(std::size_t first, std::size_t count, GLuint texture) const {
    if (count == 0) return;
    gl::api.BindTexture(GL_TEXTURE_2D, texture);
    // Quads become vertices here: first 2 and count 3 draw 18 vertices from number 12.
    gl::api.DrawArrays(GL_TRIANGLES, static_cast<GLint>(first * 6), static_cast<GLsizei>(count * 6));
}

void UiBatch::draw(const std::vector<UiQuad>& quads, int width, int height) {
    if (quads.empty()) return;
    vertices_.clear();
    for (const UiQuad& q : quads) add(q);
    gl::api.BindVertexArray(vao_.id());
    gl::api.BindBuffer(GL_ARRAY_BUFFER, buffer_.id());
    const auto bytes = static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex));
    if (vertices_.size() > capacity_) {
        // Reserving twice the need makes reallocation rare: 100 quads need 600 vertices and
        // reserve 1200. The buffer keeps its name, so the vertex array's attributes stay valid.
        capacity_ = vertices_.size() * 2;
        gl::api.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * sizeof(Vertex)), nullptr, GL_DYNAMIC_DRAW);
    }
    gl::api.BufferSubData(GL_ARRAY_BUFFER, 0, bytes, vertices_.data());
    gl::api.UseProgram(program_.id());
    gl::api.Uniform2f(gl::uniformAt(program_, "uScreen"), static_cast<float>(width), static_cast<float>(height));
    gl::api.Uniform1i(gl::uniformAt(program_, "uTexture"), 0);
    gl::api.ActiveTexture(GL_TEXTURE0);
    // A shape without a texture joins any run; one with a texture joins
    // the run of that texture, else starts the next.
    std::size_t first = 0;
    // Zero means that the current run has met no textured shape yet. With textures 0, 5, 0, 7 the
    // run takes on 5 at the second quad, the fourth quad makes the first three be drawn with 5,
    // and the call after the loop draws the fourth with 7.
    GLuint texture = 0;
    for (std::size_t i = 0; i < quads.size(); ++i) {
        const GLuint t = quads[i].texture;
        if (t == 0 || t == texture) continue;
        if (texture != 0) {
            drawRun(first, i - first, texture);
            first = i;
        }
        texture = t;
    }
    // The last run is still open when the loop ends. If no quad had a texture this binds 0, which
    // the shader then does not sample.
    drawRun(first, quads.size() - first, texture);
    gl::api.BindVertexArray(0);
}

}  // namespace cs
