/*
 * Packs a piece's material once and lays out the vertices that carry it to the GPU. An Instance
 * goes through pack() into a Material, setMaterial() copies that into each vertex of the piece,
 * and setUv() and setLocal() add what differs from corner to corner. describeAttributes() tells GL
 * how to unpack the same bytes, so a change to a field's packing has to be made in both places and
 * in the shader inputs.
 */
#include "engine/window/SceneVertex.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include <glm/gtc/packing.hpp>

#include "engine/window/GlApi.h"
#include "engine/window/RenderItems.h"

namespace cs {

namespace {

// A 0..1 fraction in `bits` bits, rounded to the nearest step; what lies
// outside is clamped (a negative cutoff dissolves nothing, as 0 does).
std::uint32_t fraction(float value, int bits) {
    // Ten bits give 1023 steps: 0.5 becomes 511.5, rounds to 512 and reads back as 0.5005. NaN and
    // infinities become 0.
    const auto top = static_cast<float>((1u << bits) - 1u);
    const float clamped = std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
    return static_cast<std::uint32_t>(std::lround(clamped * top));
}

std::uint8_t byteFraction(float value) { return static_cast<std::uint8_t>(fraction(value, 8)); }

}  // namespace

SceneVertex::Material SceneVertex::pack(const Instance& inst) {
    Material m{};
    for (int i = 0; i < 3; ++i) m.color[static_cast<std::size_t>(i)] = glm::packHalf1x16(inst.color[i]);
    m.texture = glm::packHalf1x16(inst.params.w);
    m.surface = {byteFraction(inst.surface.x), byteFraction(inst.surface.y)};
    // Both bits set read back as 1.0 and none as 0.0, either side of the shaders' test against
    // 0.5.
    const std::uint32_t unlit = inst.params.z >= 0.5f ? 3u : 0u;
    m.flags = fraction(inst.params.x, 10) | fraction(inst.params.y, 10) << 10 | fraction(inst.color.a, 10) << 20 |
              unlit << 30;
    return m;
}

void SceneVertex::setMaterial(const Material& m) {
    color = m.color;
    texture = m.texture;
    surface = m.surface;
    flags = m.flags;
}

void SceneVertex::setUv(Vec2 value) { uv = {glm::packHalf1x16(value.x), glm::packHalf1x16(value.y)}; }

void SceneVertex::setLocal(Vec3 value) {
    local = {glm::packHalf1x16(value.x), glm::packHalf1x16(value.y), glm::packHalf1x16(value.z)};
}

void SceneVertex::describeAttributes() {
    const auto stride = static_cast<GLsizei>(sizeof(SceneVertex));
    auto attribute = [&](GLuint slot, GLint size, GLenum type, GLboolean normalized, std::size_t offset) {
        gl::api.EnableVertexAttribArray(slot);
        gl::api.VertexAttribPointer(slot, size, type, normalized, stride, reinterpret_cast<const void*>(offset));
    };
    attribute(0, 3, GL_FLOAT, GL_FALSE, offsetof(SceneVertex, position));
    attribute(1, 3, GL_FLOAT, GL_FALSE, offsetof(SceneVertex, normal));
    attribute(2, 2, GL_HALF_FLOAT, GL_FALSE, offsetof(SceneVertex, uv));
    attribute(3, 3, GL_HALF_FLOAT, GL_FALSE, offsetof(SceneVertex, local));
    attribute(4, 3, GL_HALF_FLOAT, GL_FALSE, offsetof(SceneVertex, color));
    // One 32-bit word feeds four components, the lowest ten bits first, which is the order pack()
    // shifts them in.
    attribute(5, 4, GL_UNSIGNED_INT_2_10_10_10_REV, GL_TRUE, offsetof(SceneVertex, flags));
    attribute(6, 2, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(SceneVertex, surface));
    attribute(7, 1, GL_HALF_FLOAT, GL_FALSE, offsetof(SceneVertex, texture));
}

}  // namespace cs
