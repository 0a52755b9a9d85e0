#pragma once
// The cells the untextured sky is coloured on in the software profile:
// about 40 by 40 window pixels each, where clouds, the horizon's haze and
// the sun's glow need that many corners to stay soft. Looking down, most of
// the screen shows the plain ground colour, whose cells are joined into a
// few large rectangles: each triangle costs the rasteriser its setup and
// binning, whatever it covers. Cells that a face of the scene fills are
// left out.
#include <vector>

#include "engine/window/SkyCover.h"
#include "platform/Math.h"

namespace cs {

// Clip-space x, y pairs, three corners a triangle, for a view whose
// inverse view-projection and eye position are given, with the sun in
// direction toSun; none in the cells that the cover fills.
std::vector<float> skyGridCorners(const Mat4& inverseViewProj, const Vec3& eye, const Vec3& toSun,
                                  const SkyCover& cover = {});

}  // namespace cs
