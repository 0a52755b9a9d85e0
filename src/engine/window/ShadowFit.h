#pragma once
// Where the shadow map lies: a square window of the light's view around the
// part of the camera's view near the camera, so that its texels are small
// where the player looks. Its size changes in coarse steps and its centre in
// whole steps of texels: shadow edges stay put while the camera moves, and
// an unchanged map can be kept.
#include "engine/window/RenderItems.h"

namespace cs {

struct ShadowWindow {
    // How far from the camera the map reaches at least (metres along a view
    // ray), and the least and most half-width of its window.
    float reach = 38.0f;
    float leastHalf = 12.0f;
    float mostHalf = 45.0f;
    float sizeStep = 4.0f;
    // The widest screen shape the view may be drawn at, over the focus
    // view's own: the window holds what a 20:9 screen shows beside.
    float widen = 1.25f;
};

// The light's view for a map of mapSize texels, shining toward -toLight.
View fittedLightView(const View& camera, const Vec3& toLight, int mapSize, const ShadowWindow& window = {});

}  // namespace cs
