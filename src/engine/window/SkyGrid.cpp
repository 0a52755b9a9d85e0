#include "engine/window/SkyGrid.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace cs {

namespace {

constexpr int kColumns = 32, kRows = 18;
// Below this height of a unit view ray the sky's colour is the ground's
// alone: no clouds, no haze, the blend to the horizon over.
constexpr float kPlainGroundBelow = -0.25f;
// The sun's glow (the eighth power of its cosine, a fifth of it) stays
// under half a step of 8-bit colour while the cosine is below this.
constexpr float kNoGlowBelow = 0.55f;

float columnX(int c) { return -1.0f + 2.0f * static_cast<float>(c) / kColumns; }
float rowY(int r) { return -1.0f + 2.0f * static_cast<float>(r) / kRows; }

// Whether the sky at this clip-space corner is the plain ground colour;
// the ray is taken as the sky's shader takes it.
bool plainGround(const Mat4& inverseViewProj, const Vec3& eye, const Vec3& toSun, float x, float y) {
    const Vec4 far = inverseViewProj * Vec4(x, y, 1.0f, 1.0f);
    if (!(std::abs(far.w) > 1e-12f)) return false;
    const Vec3 ray = Vec3(far) / far.w - eye;
    const float length = glm::length(ray);
    if (!(length > 1e-12f)) return false;
    const Vec3 dir = ray / length;
    return dir.y < kPlainGroundBelow && glm::dot(dir, toSun) < kNoGlowBelow;
}

struct Rect {
    int c0, c1, r0, r1;  // columns [c0, c1), rows [r0, r1)
};

void addRect(std::vector<float>& out, const Rect& rect) {
    const float x0 = columnX(rect.c0), x1 = columnX(rect.c1), y0 = rowY(rect.r0), y1 = rowY(rect.r1);
    for (const float v : {x0, y0, x1, y0, x1, y1, x0, y0, x1, y1, x0, y1}) out.push_back(v);
}

}  // namespace

std::vector<float> skyGridCorners(const Mat4& inverseViewProj, const Vec3& eye, const Vec3& toSun, const SkyCover& cover) {
    std::array<std::array<bool, kColumns + 1>, kRows + 1> plain{};
    std::array<std::array<std::uint32_t, kColumns + 1>, kRows + 1> met{};
    for (int r = 0; r <= kRows; ++r)
        for (int c = 0; c <= kColumns; ++c) {
            plain[r][c] = plainGround(inverseViewProj, eye, toSun, columnX(c), rowY(r));
            met[r][c] = cover.empty() ? 0u : cover.facesMet(columnX(c), rowY(r));
        }
    // A cell that one face fills is left out.
    const auto hidden = [&](int c, int r) { return (met[r][c] & met[r][c + 1] & met[r + 1][c] & met[r + 1][c + 1]) != 0; };
    // A cell is plain when its four corners are: the rays below the ground
    // line form a convex cone, so a rectangle of plain corners is plain
    // throughout, and so is a run of such cells or a stack of equal runs.
    const auto plainCell = [&](int c, int r) {
        return plain[r][c] && plain[r][c + 1] && plain[r + 1][c] && plain[r + 1][c + 1] && !hidden(c, r);
    };
    std::vector<float> out;
    out.reserve(kColumns * kRows * 12);
    std::vector<Rect> open, next;
    for (int r = 0; r < kRows; ++r) {
        next.clear();
        for (int c = 0; c < kColumns;) {
            if (!plainCell(c, r)) {
                if (!hidden(c, r)) addRect(out, {c, c + 1, r, r + 1});
                ++c;
                continue;
            }
            int end = c + 1;
            while (end < kColumns && plainCell(end, r)) ++end;
            const auto above = std::find_if(open.begin(), open.end(), [&](const Rect& o) { return o.c0 == c && o.c1 == end; });
            if (above != open.end()) {
                next.push_back({c, end, above->r0, r + 1});
                open.erase(above);
            } else {
                next.push_back({c, end, r, r + 1});
            }
            c = end;
        }
        for (const Rect& done : open) addRect(out, done);
        open.swap(next);
    }
    for (const Rect& done : open) addRect(out, done);
    return out;
}

}  // namespace cs
