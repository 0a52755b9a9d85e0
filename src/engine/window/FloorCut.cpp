#include "engine/window/FloorCut.h"

#include <algorithm>
#include <array>
#include <vector>

#include "engine/window/Shaders.h"

namespace cs {

namespace {

// Floors smaller than this across are left whole: they cover too little to
// pay for the extra batch.
constexpr float kSmallestCut = 25.0f;
// How nearly upright a floor's own y axis must be for its top to face up.
constexpr float kUpright = 0.999f;
constexpr std::size_t kCorners = 5;  // a square cut by a line has at most 5

// A corner of the top in the shape's own x and z.
struct Corner {
    float x, z;
};

// A square cut by a line, held in place: cutting runs for every floor in
// every frame. Corners past the fifth (possible only when rounding puts the
// four corners on alternate sides of a cut through them all) are dropped,
// as the fan leaves them out anyway.
struct Polygon {
    std::array<Corner, kCorners> corners{};
    std::size_t size = 0;
    void push(const Corner& c) {
        if (size < kCorners) corners[size++] = c;
    }
};

float topOf(MeshShape shape) { return shape == MeshShape::Box ? 0.5f : 0.0f; }

// Keeps the part of the top on one side of where the fog begins; depth
// gives each corner's distance along the view.
template <typename Depth>
Polygon clipped(const std::array<Corner, 4>& top, const Depth& depth, bool nearSide) {
    Polygon kept;
    for (std::size_t i = 0; i < top.size(); ++i) {
        const Corner& a = top[i];
        const Corner& b = top[(i + 1) % top.size()];
        const float da = depth(a) - kFogStart, db = depth(b) - kFogStart;
        const bool keepA = nearSide ? da <= 0.0f : da > 0.0f;
        const bool keepB = nearSide ? db <= 0.0f : db > 0.0f;
        if (keepA) kept.push(a);
        if (keepA != keepB) {
            // From the edge's own two ends, in the same order for both
            // parts: the point is the same bits in each.
            const float t = da / (da - db);
            kept.push({a.x + (b.x - a.x) * t, a.z + (b.z - a.z) * t});
        }
    }
    return kept;
}

void fanOf(const Polygon& polygon, float top, MeshData& out) {
    const Vec3 up(0.0f, 1.0f, 0.0f);
    out.vertices.resize(kCorners);
    for (std::size_t i = 0; i < kCorners; ++i) {
        const Corner c = polygon.size == 0 ? Corner{0.0f, 0.0f} : polygon.corners[std::min(i, polygon.size - 1)];
        out.vertices[i] = {{c.x, top, c.z}, up, {c.z + 0.5f, c.x + 0.5f}};
    }
    out.indices = {0, 1, 2, 0, 2, 3, 0, 3, 4};
}

MeshData boxWithoutTop() {
    const MeshData whole = buildMesh(MeshShape::Box);
    MeshData m;
    m.vertices = whole.vertices;
    for (std::size_t t = 0; t + 2 < whole.indices.size(); t += 3) {
        if (whole.vertices[whole.indices[t]].normal.y > 0.5f) continue;
        m.indices.insert(m.indices.end(), whole.indices.begin() + static_cast<std::ptrdiff_t>(t),
                         whole.indices.begin() + static_cast<std::ptrdiff_t>(t + 3));
    }
    return m;
}

}  // namespace

FloorCut::FloorCut() : sides_(boxWithoutTop()) {}

bool FloorCut::cuts(const Item& item, const View& view) {
    if (item.mesh || !(item.shape == MeshShape::Box || item.shape == MeshShape::Plane)) return false;
    // Laid on the world's planes (a negative texture flag): a part's texture
    // then lies where the whole top's did.
    if (item.key.transparent || item.key.dissolve || item.live || item.key.texture == 0 || !(item.instance.params.w < 0.0f))
        return false;
    const Mat4& m = item.instance.model;
    const float height = glm::length(Vec3(m[1]));
    if (!(height > 0.0f) || Vec3(m[1]).y / height < kUpright) return false;
    const float top = (m * Vec4(0.0f, topOf(item.shape), 0.0f, 1.0f)).y;
    if (view.orthographic || view.position.y <= top) return false;
    return std::max(glm::length(Vec3(m[0])), glm::length(Vec3(m[2]))) >= kSmallestCut;
}

void FloorCut::cut(const Item& floor, const View& view, MeshData& nearPart, MeshData& farPart) {
    const float top = topOf(floor.shape);
    const Mat4 toView = view.view * floor.instance.model;
    const auto depth = [&](const Corner& c) { return -(toView * Vec4(c.x, top, c.z, 1.0f)).z; };
    // Wound as the whole top is: counter-clockwise seen from above.
    const std::array<Corner, 4> square{{{-0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}}};
    fanOf(clipped(square, depth, true), top, nearPart);
    fanOf(clipped(square, depth, false), top, farPart);
}

}  // namespace cs
