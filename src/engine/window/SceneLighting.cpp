#include "engine/window/SceneLighting.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/window/Textures.h"
#include "platform/Render.h"
#include "platform/SceneObject.h"

namespace cs {

namespace {
Vec3 rgb(const Vec4& c) { return {c.r, c.g, c.b}; }
}  // namespace

Lighting lightingOf(const Light* light, const SceneRenderSettings& rs, TextureLibrary& textures) {
    Lighting l;
    Vec3 travel = rs.lightDirection;
    Vec3 color{1.0f, 0.97f, 0.9f};
    float intensity = 1.0f;
    if (light) {
        travel = light->object().forward();
        color = light->color;
        intensity = light->intensity;
        l.shadows = light->shadows;
    }
    if (glm::length(travel) < 1e-5f) travel = {0, -1, 0};
    l.toLight = -glm::normalize(travel);
    l.color = color * intensity;
    l.ambient = rgb(rs.ambientColor());
    l.hemisphere = rs.ambientMode() == AmbientMode::Flat ? 0.0f : 1.0f;
    if (const Material* sky = rs.sky()) {
        l.zenith = rgb(sky->color);
        // The sky turns a degree a second or so. Its clouds are soft and far:
        // moved on in quarter-degree steps (a few pixels, four times a second)
        // they drift the same, and a menu at rest redraws its sky four times a
        // second rather than twenty.
        constexpr float kSkyStepDegrees = 0.25f;
        l.skyRotation = std::floor(sky->getFloat("_Rotation") / kSkyStepDegrees) * kSkyStepDegrees * kPi / 180.0f;
        if (!sky->texture.empty()) l.skyTexture = textures.get(sky->texture).id;
    }
    l.horizon = glm::mix(Vec3(0.95f, 0.96f, 0.97f), l.zenith, 0.3f);
    l.ground = glm::mix(l.horizon, Vec3(0.32f, 0.33f, 0.3f), 0.7f);
    if (rs.ambientMode() == AmbientMode::Skybox) l.ambient = glm::mix(l.ambient, l.horizon * 0.55f, 0.5f);
    return l;
}

}  // namespace cs
