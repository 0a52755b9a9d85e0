#include "engine/window/SkyCover.h"

#include <algorithm>
#include <cmath>

#include "engine/window/Frustum.h"

namespace cs {

namespace {

// Faces smaller than this across are left out: they fill no sky cell
// (about 40 pixels square) unless very near, and each one weighed costs
// every corner of the grid a test.
constexpr float kSmallestCover = 2.0f;
// How far inside a face's edges, in pixels, a corner ray must meet it: the
// face's triangles and the sky's cells are rasterised from vertices placed
// a little differently, and a pixel left to neither would show whatever was
// there before.
constexpr float kMarginPixels = 2.0f;
// Where along its way from the near to the far plane a ray may meet a face:
// the sky lies at the far plane, and the nearest depths are clipped.
constexpr float kNearest = 0.001f, kFarthest = 0.99f;

bool mayCover(const Item& item) {
    return !item.mesh && (item.shape == MeshShape::Box || item.shape == MeshShape::Plane) && !item.key.transparent &&
           !item.key.dissolve && 2.0f * item.bound >= kSmallestCover;
}

Vec3 unproject(const Mat4& inverseViewProj, float x, float y, float z) {
    const Vec4 p = inverseViewProj * Vec4(x, y, z, 1.0f);
    return Vec3(p) / p.w;
}

}  // namespace

SkyCover::SkyCover(const std::vector<Item>& items, const View& view, int width, int height)
    : margin_(2.0f * kMarginPixels / static_cast<float>(std::max(width, 1)),
              2.0f * kMarginPixels / static_cast<float>(std::max(height, 1))) {
    const auto planes = frustumPlanes(view.projection * view.view);
    std::vector<const Item*> candidates;
    for (const Item& item : items)
        if (mayCover(item) && !outsideFrustum(planes, item.centre, item.bound)) candidates.push_back(&item);
    const std::size_t kept = std::min(candidates.size(), kMostFaces);
    std::partial_sort(candidates.begin(), candidates.begin() + static_cast<std::ptrdiff_t>(kept), candidates.end(),
                      [](const Item* a, const Item* b) { return a->bound > b->bound; });
    const Rays rays(glm::inverse(view.projection * view.view));
    for (std::size_t i = 0; i < kept; ++i) {
        const Mat4& model = candidates[i]->instance.model;
        const float turn = glm::determinant(glm::mat3(model));
        // A mirrored shape's faces wind the other way, and the back faces
        // are culled: no telling which side is drawn.
        if (!(turn > 1e-12f) || !std::isfinite(turn)) continue;
        const Mat4 toLocal = glm::inverse(model);
        // A plane is drawn from above only; a box shows the face on the
        // side of the eye.
        if (candidates[i]->shape == MeshShape::Plane) {
            add(toLocal, 0.0f, 1.0f, rays);
            continue;
        }
        const float eyeHeight = (toLocal * Vec4(rays.near0, 1.0f)).y;
        if (eyeHeight > 0.5f) add(toLocal, 0.5f, 1.0f, rays);
        else if (eyeHeight < -0.5f) add(toLocal, -0.5f, -1.0f, rays);
    }
}

SkyCover::Rays::Rays(const Mat4& inverseViewProj)
    : near0(unproject(inverseViewProj, 0.0f, 0.0f, -1.0f)), far0(unproject(inverseViewProj, 0.0f, 0.0f, 1.0f)),
      nearX(unproject(inverseViewProj, 1.0f, 0.0f, -1.0f) - near0),
      nearY(unproject(inverseViewProj, 0.0f, 1.0f, -1.0f) - near0),
      farX(unproject(inverseViewProj, 1.0f, 0.0f, 1.0f) - far0), farY(unproject(inverseViewProj, 0.0f, 1.0f, 1.0f) - far0) {}

void SkyCover::add(const Mat4& toLocal, float level, float outward, const Rays& rays) {
    const glm::mat3 turn(toLocal);
    Face face;
    face.near = Vec3(toLocal * Vec4(rays.near0, 1.0f));
    face.nearX = turn * rays.nearX;
    face.nearY = turn * rays.nearY;
    face.span = turn * (rays.far0 - rays.near0);
    face.spanX = turn * (rays.farX - rays.nearX);
    face.spanY = turn * (rays.farY - rays.nearY);
    face.level = level;
    face.outward = outward;
    faces_.push_back(face);
}

std::uint32_t SkyCover::facesMet(float x, float y) const {
    std::uint32_t met = 0;
    for (std::size_t i = 0; i < faces_.size(); ++i) {
        const Face& f = faces_[i];
        const Vec3 start = f.near + x * f.nearX + y * f.nearY;
        const Vec3 span = f.span + x * f.spanX + y * f.spanY;
        // Toward the face from its outer side only.
        if (!(span.y * f.outward < 0.0f)) continue;
        const float along = (f.level - start.y) / span.y;
        if (!(along > kNearest && along < kFarthest)) continue;
        const Vec3 hit = start + along * span;
        if (!(std::abs(hit.x) <= 0.5f && std::abs(hit.z) <= 0.5f)) continue;
        // How far the meeting point moves for a step of the screen point:
        // the margin in the face's own units.
        const float alongX = -(f.nearX.y + along * f.spanX.y) / span.y;
        const float alongY = -(f.nearY.y + along * f.spanY.y) / span.y;
        const Vec3 moveX = f.nearX + along * f.spanX + alongX * span;
        const Vec3 moveY = f.nearY + along * f.spanY + alongY * span;
        const float marginX = std::abs(moveX.x) * margin_.x + std::abs(moveY.x) * margin_.y;
        const float marginZ = std::abs(moveX.z) * margin_.x + std::abs(moveY.z) * margin_.y;
        if (std::abs(hit.x) <= 0.5f - marginX && std::abs(hit.z) <= 0.5f - marginZ) met |= 1u << i;
    }
    return met;
}

}  // namespace cs
