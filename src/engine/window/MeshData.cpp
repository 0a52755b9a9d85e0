/*
 * Builds unit-sized shapes as indexed triangles whose front faces wind counter-clockwise seen from
 * outside. buildMesh picks a row of the detail table and calls one maker; box and plane are made
 * of quads, while the round shapes spin a profile with lathe and close flat ends with cap. These
 * helpers append to one MeshData and offset their indices by the vertices already there, so parts
 * can be added in sequence. The optional box of MeshData is left unset.
 */
#include "engine/window/MeshData.h"

#include <algorithm>
#include <cmath>

namespace cs {

namespace {


// Round shapes at each level of detail: segments around the axis, rings of
// a sphere, steps across a tyre's rounded tread.
struct Detail {
    int segments, rings, treadSteps;
};
// Indexed by detail level, finest first, with kMeshDetailCount rows.
constexpr Detail kDetails[kMeshDetailCount] = {{24, 16, 6}, {12, 8, 3}, {8, 6, 2}};

// The quad's corners run origin, +u, +u+v, +v, so u cross v must point along normal; swapping the
// two turns the face inside out.
void addQuad(MeshData& m, Vec3 origin, Vec3 u, Vec3 v, Vec3 normal) {
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    m.vertices.push_back({origin, normal, {0, 0}});
    m.vertices.push_back({origin + u, normal, {1, 0}});
    m.vertices.push_back({origin + u + v, normal, {1, 1}});
    m.vertices.push_back({origin + v, normal, {0, 1}});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

MeshData box() {
    MeshData m;
    const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int a = 0; a < 3; ++a) {
        for (float side : {-1.0f, 1.0f}) {
            const Vec3 n = axes[a] * side;
            Vec3 u = axes[(a + 1) % 3];
            Vec3 v = axes[(a + 2) % 3];
            if (side < 0) std::swap(u, v);  // keep the winding counter-clockwise from outside
            // Starts at the face's lowest corner: for the +X face, n is (1, 0, 0), u is Y and v is
            // Z, giving (0.5, -0.5, -0.5).
            addQuad(m, n * 0.5f - (u + v) * 0.5f, u, v, n);
        }
    }
    return m;
}

MeshData plane() {
    MeshData m;
    // Z comes before X because Z cross X is +Y, the way the plane faces.
    addQuad(m, {-0.5f, 0.0f, -0.5f}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0});
    return m;
}

// A lathe around Y: profile points (radius, height) with their 2D normals.
struct ProfilePoint {
    float radius, height;
    Vec2 normal;  // (outward, up)
};

// The profile must run from bottom to top, or the triangles face inwards, and needs at least two
// points, since the v coordinate divides by their count less one.
void lathe(MeshData& m, const std::vector<ProfilePoint>& profile, int segments) {
    // One vertex more than there are segments: the first and last share a position, but u is 0 on
    // one and 1 on the other, so a texture closes at the seam. With 24 segments a ring is 25
    // vertices.
    const auto ring = static_cast<std::uint32_t>(segments + 1);
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    for (std::size_t p = 0; p < profile.size(); ++p) {
        for (int s = 0; s <= segments; ++s) {
            const float a = 2.0f * kPi * static_cast<float>(s) / segments;
            const Vec3 dir{std::sin(a), 0.0f, std::cos(a)};
            const ProfilePoint& pt = profile[p];
            const Vec3 pos = dir * pt.radius + Vec3(0, pt.height, 0);
            const Vec3 n = glm::normalize(dir * pt.normal.x + Vec3(0, pt.normal.y, 0));
            m.vertices.push_back({pos, n, {static_cast<float>(s) / segments, static_cast<float>(p) / (profile.size() - 1)}});
        }
    }
    for (std::uint32_t p = 0; p + 1 < profile.size(); ++p) {
        for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
            // a and b are neighbours on the lower ring, c and d the ones above them. Where a ring
            // has radius 0, as at a cone's tip, one of the two triangles shrinks to nothing.
            const std::uint32_t a = base + p * ring + s, b = a + 1, c = a + ring, d = c + 1;
            m.indices.insert(m.indices.end(), {a, b, d, a, d, c});
        }
    }
}

// Has its own rim vertices instead of sharing those of the side, because the flat normal here
// differs from the side's and keeps the edge sharp.
void cap(MeshData& m, float height, float radius, bool up, int segments) {
    const auto centre = static_cast<std::uint32_t>(m.vertices.size());
    const Vec3 n{0, up ? 1.0f : -1.0f, 0};
    m.vertices.push_back({{0, height, 0}, n, {0.5f, 0.5f}});
    for (int s = 0; s <= segments; ++s) {
        const float a = 2.0f * kPi * static_cast<float>(s) / segments;
        m.vertices.push_back({{std::sin(a) * radius, height, std::cos(a) * radius}, n,
                              {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)}});
    }
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
        const std::uint32_t a = centre + 1 + s, b = a + 1;
        // Angles run from +Z towards +X, which is counter-clockwise seen from above; the lower cap
        // swaps a and b to face down.
        if (up) m.indices.insert(m.indices.end(), {centre, a, b});
        else m.indices.insert(m.indices.end(), {centre, b, a});
    }
}

MeshData cylinder(const Detail& d) {
    MeshData m;
    lathe(m, {{0.5f, -0.5f, {1, 0}}, {0.5f, 0.5f, {1, 0}}}, d.segments);
    cap(m, 0.5f, 0.5f, true, d.segments);
    cap(m, -0.5f, 0.5f, false, d.segments);
    return m;
}

MeshData cone(const Detail& d) {
    MeshData m;
    // The side moves 0.5 inwards over a height of 1, along (-0.5, 1); (1, 0.5) is perpendicular to
    // that.
    const Vec2 slope = glm::normalize(Vec2(1.0f, 0.5f));
    lathe(m, {{0.5f, -0.5f, slope}, {0.0f, 0.5f, slope}}, d.segments);
    cap(m, -0.5f, 0.5f, false, d.segments);
    return m;
}

MeshData sphere(const Detail& d) {
    MeshData m;
    const int rings = d.rings;
    std::vector<ProfilePoint> profile;
    for (int r = 0; r <= rings; ++r) {
        // From -90 to +90 degrees, south pole first, as lathe needs.
        const float a = -0.5f * kPi + kPi * static_cast<float>(r) / rings;
        profile.push_back({0.5f * std::cos(a), 0.5f * std::sin(a), {std::cos(a), std::sin(a)}});
    }
    lathe(m, profile, d.segments);
    return m;
}

MeshData wheel(const Detail& d) {
    // A tyre with a rounded tread, then turned so its axle runs along X.
    MeshData m;
    std::vector<ProfilePoint> tread;
    const int steps = d.treadSteps;
    for (int i = 0; i <= steps; ++i) {
        // The tread bulges from radius 0.42 at both edges towards 0.5 in the middle: with 2 steps
        // the radii are 0.42, 0.5 and 0.42.
        const float a = -0.5f * kPi + kPi * static_cast<float>(i) / steps;
        tread.push_back({0.42f + 0.08f * std::cos(a), 0.5f * std::sin(a), {std::cos(a), std::sin(a)}});
    }
    lathe(m, tread, d.segments);
    cap(m, 0.5f, 0.42f, true, d.segments);
    cap(m, -0.5f, 0.42f, false, d.segments);
    for (auto& v : m.vertices) {
        // A quarter turn about Z, not a mirroring, so the winding stays valid; the upper cap ends
        // up facing +X.
        v.position = {v.position.y, -v.position.x, v.position.z};
        v.normal = {v.normal.y, -v.normal.x, v.normal.z};
    }
    return m;
}

}  // namespace

// Names match exactly, case included.
std::optional<MeshShape> meshShapeNamed(std::string_view name) {
    if (name == "box") return MeshShape::Box;
    if (name == "cylinder") return MeshShape::Cylinder;
    if (name == "wheel") return MeshShape::Wheel;
    if (name == "plane") return MeshShape::Plane;
    if (name == "cone") return MeshShape::Cone;
    if (name == "sphere") return MeshShape::Sphere;
    return std::nullopt;
}

MeshData buildMesh(MeshShape shape, int detail) {
    // Out-of-range levels are clamped: -1 gives the finest, 7 the coarsest.
    const Detail& d = kDetails[std::clamp(detail, 0, kMeshDetailCount - 1)];
    switch (shape) {
        case MeshShape::Box: return box();
        case MeshShape::Cylinder: return cylinder(d);
        case MeshShape::Wheel: return wheel(d);
        case MeshShape::Plane: return plane();
        case MeshShape::Cone: return cone(d);
        case MeshShape::Sphere: return sphere(d);
    }
    return box();
}

}  // namespace cs
