#pragma once
// The vertex the scene and shadow shaders read, 48 bytes: position and
// normal in world space as full floats, the rest packed as tightly as what
// it feeds allows. Half floats carry the texture coordinates, the position
// on the sized shape (for the dissolve grain), the texture flag (a ground
// tile of some metres below zero) and the colour, which may glow past 1;
// ten-bit fractions carry snow, dissolve cutoff and alpha, which each
// blend at most one 8-bit colour step apart from their full-float value,
// with the unlit switch in the last two bits; bytes carry metallic and
// roughness, which only shape the highlight. A list of a busy level holds
// some tens of thousands of these, and the driver keeps its own copy.
#include <array>
#include <cstdint>

#include "platform/Math.h"

namespace cs {

struct Instance;

struct SceneVertex {
    // What every vertex of one piece shares, packed once for the piece.
    struct Material {
        std::array<std::uint16_t, 3> color;  // half floats
        std::uint16_t texture;               // half float: 0, 1 or minus the ground tile
        std::array<std::uint8_t, 2> surface; // metallic, roughness
        std::uint32_t flags;                 // snow, cutoff, alpha (10 bits each), unlit (2 bits)
    };

    Vec3 position;
    Vec3 normal;
    std::array<std::uint16_t, 2> uv;     // half floats
    std::array<std::uint16_t, 3> local;  // half floats: position on the sized shape
    std::uint16_t texture;
    std::array<std::uint16_t, 3> color;
    std::array<std::uint8_t, 2> surface;
    std::uint32_t flags;

    static Material pack(const Instance& instance);
    void setMaterial(const Material& material);
    void setUv(Vec2 uv);
    void setLocal(Vec3 local);

    // Points the attribute slots of the bound vertex array at a bound
    // buffer of these, as the shaders declare them.
    static void describeAttributes();
};

static_assert(sizeof(SceneVertex) == 48, "the scene vertex is laid out to 48 bytes");

}  // namespace cs
