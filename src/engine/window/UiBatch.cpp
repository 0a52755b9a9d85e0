#include "engine/window/UiBatch.h"

#include <cmath>
#include <cstddef>

#include "engine/window/GlUniforms.h"
#include "engine/window/UiPieces.h"

#include <algorithm>

namespace cs {

namespace {

const char* kVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aLocal;
layout(location = 2) in vec3 aShape;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec2 aUv;
layout(location = 5) in float aTextured;
uniform vec2 uScreen;
out vec4 vColor;
out vec2 vUv;
#ifdef SHAPED
out vec2 vLocal;
flat out vec3 vShape;
flat out float vTextured;
#endif
void main() {
    vColor = aColor;
    vUv = aUv;
#ifdef SHAPED
    vLocal = aLocal;
    vShape = aShape;
    vTextured = aTextured;
#endif
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// The rounded rectangle's edge is antialiased from its distance field; the
// top-to-bottom shade is interpolated between the corners. Where the edge
// is whole (UiPieces.h), the colour alone, or times the texture.
const char* kFragment = R"(
#ifndef SHAPED
in vec4 vColor;
in vec2 vUv;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
#ifdef TEXTURED
    fragColor = vColor * texture(uTexture, vUv);
#else
    fragColor = vColor;
#endif
}
#else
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
#endif
)";

const ProgramSource kUiBatchProgram{"ui", kVertex, kFragment};

void attribute(GLuint index, int size, GLsizei stride, std::size_t offset) {
    gl::api.EnableVertexAttribArray(index);
    gl::api.VertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
}

}  // namespace

UiBatch::UiBatch(ShaderDialect dialect, std::string& error)
    : plain_(kUiBatchProgram, dialect, "ui, plain"), textured_(kUiBatchProgram, dialect, "ui, textured", "#define TEXTURED\n") {
    program_ = buildProgram(kUiBatchProgram, dialect, error, "#define SHAPED\n");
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

void UiBatch::add(const UiQuad& q, const Vec4& piece) {
    const Vec2 size{q.rect.z, q.rect.w};
    const Vec2 centre = Vec2(q.rect.x, q.rect.y) + 0.5f * size;
    const float c = std::cos(q.turn), s = std::sin(q.turn);
    // Pieces side by side put their shared corners at the same place, so
    // they meet without a gap or a pixel drawn twice.
    auto corner = [&](float x, float y) {
        const Vec2 d = Vec2(x, y) - 0.5f * size;
        const Vec2 at = centre + Vec2(d.x * c - d.y * s, d.x * s + d.y * c);
        const Vec2 along = Vec2(x, y) / glm::max(size, Vec2(1e-6f));
        const Vec4 color = glm::mix(q.top, q.bottom, along.y);
        vertices_.push_back({{at.x, at.y},
                             {x, y},
                             {0.5f * size.x, 0.5f * size.y, q.radius},
                             {color.r, color.g, color.b, color.a},
                             {glm::mix(q.uv.x, q.uv.z, along.x), glm::mix(q.uv.y, q.uv.w, along.y)},
                             q.texture ? 1.0f : 0.0f});
    };
    corner(piece.x, piece.y), corner(piece.z, piece.y), corner(piece.z, piece.w);
    corner(piece.x, piece.y), corner(piece.z, piece.w), corner(piece.x, piece.w);
}

const gl::Program& UiBatch::programFor(UiFill fill) {
    // Should a cheaper program not build, the shaped one draws the same
    // pixels.
    const gl::Program* cheap = fill == UiFill::Plain ? plain_.get() : fill == UiFill::Textured ? textured_.get() : nullptr;
    return cheap ? *cheap : program_;
}

void UiBatch::gather(const std::vector<UiQuad>& quads) {
    const std::vector<int> layers = uiLayers(quads);
    entries_.clear();
    for (std::size_t i = 0; i < quads.size(); ++i) {
        pieces_.clear();
        quadPieces(quads[i], pieces_);
        for (const UiPiece& p : pieces_)
            entries_.push_back({layers[i], p.fill, p.fill == UiFill::Plain ? 0u : quads[i].texture,
                                static_cast<std::uint32_t>(i), p.local});
    }
    // Layer by layer, and within a layer the pieces of one program and
    // texture together.
    std::stable_sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.fill != b.fill) return a.fill < b.fill;
        return a.texture < b.texture;
    });
    vertices_.clear();
    runs_.clear();
    for (const Entry& e : entries_) {
        if (runs_.empty() || runs_.back().fill != e.fill || runs_.back().texture != e.texture)
            runs_.push_back({e.fill, e.texture, vertices_.size(), 0});
        add(quads[e.quad], e.local);
        runs_.back().count += 6;
    }
}

void UiBatch::draw(const std::vector<UiQuad>& quads, int width, int height) {
    if (quads.empty()) return;
    gather(quads);
    gl::api.BindVertexArray(vao_.id());
    gl::api.BindBuffer(GL_ARRAY_BUFFER, buffer_.id());
    const auto bytes = static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex));
    if (vertices_.size() > capacity_) {
        capacity_ = vertices_.size() * 2;
        gl::api.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * sizeof(Vertex)), nullptr, GL_DYNAMIC_DRAW);
    }
    gl::api.BufferSubData(GL_ARRAY_BUFFER, 0, bytes, vertices_.data());
    gl::api.ActiveTexture(GL_TEXTURE0);
    GLuint used = 0;
    for (const Run& run : runs_) {
        const gl::Program& program = programFor(run.fill);
        if (program.id() != used) {
            used = program.id();
            gl::api.UseProgram(used);
            gl::api.Uniform2f(gl::uniformAt(program, "uScreen"), static_cast<float>(width), static_cast<float>(height));
            gl::api.Uniform1i(gl::uniformAt(program, "uTexture"), 0);
        }
        if (run.fill != UiFill::Plain) gl::api.BindTexture(GL_TEXTURE_2D, run.texture);
        gl::api.DrawArrays(GL_TRIANGLES, static_cast<GLint>(run.first), static_cast<GLsizei>(run.count));
    }
    gl::api.BindVertexArray(0);
}

}  // namespace cs
