/*
 * Connects meshes, cameras and lights to the render world. Each takes a proxy in onEnable and
 * gives it up in onDisable. A mesh hands over a SurfaceLook built from its fields and material, so
 * later changes must be pushed through the proxy, while a camera or light hands over itself.
 */
#include <algorithm>

#include "engine/render/RenderWorld.h"
#include "platform/Fields.h"
#include "platform/Render.h"

namespace cs {

namespace {

SurfaceLook lookOf(const MeshRenderer& r) {
    const Material& m = r.material();
    SurfaceLook look;
    look.shape = meshShapeNamed(r.mesh);
    look.mesh = r.mesh;
    look.size = r.size;
    look.offset = r.offset;
    look.color = m.color;
    look.texture = m.texture;
    look.groundTile = std::max(m.getFloat("_GroundTile"), 0.0f);
    look.snow = m.getFloat("_SnowAmount");
    look.cutoff = m.getFloat("_Cutoff");
    look.unlit = m.shader() == "unlit" || m.shader() == "sky";
    look.castShadow = r.castShadow;
    return look;
}

}  // namespace

// An unset property reads as 0, which lookOf then passes on for the tile, snow and cutoff values.
float Material::getFloat(const std::string& property) const {
    auto it = floats_.find(property);
    return it == floats_.end() ? 0.0f : it->second;
}

void MeshRenderer::declare(Fields& f) {
    f.field("mesh", mesh);
    f.field("size", size);
    f.field("offset", offset);
    f.field("material", sharedMaterial);
    f.field("castShadow", castShadow);
    f.custom(
        "color",
        [this](const Json& j, FieldContext&) -> std::string {
            // Four numbers are tried before three, so [1, 0, 0] fails the first read, passes the
            // second and gets an alpha of 1.
            if (!detail::readFloats(j, &colorOverride_[0], 4)) {
                if (!detail::readFloats(j, &colorOverride_[0], 3)) return detail::typeMismatch("[r,g,b] or [r,g,b,a]", j);
                colorOverride_[3] = 1.0f;
            }
            colorOverridden_ = true;
            instance_.color = colorOverride_;
            return {};
        },
        [this](const ObjectDescriber&, int) { return detail::describeVec(&instance_.color[0], 4); });
}

void MeshRenderer::awake() {
    if (sharedMaterial) instance_ = *sharedMaterial;
    // Must follow the copy above, which would otherwise replace the scene's colour with the shared
    // material's.
    if (colorOverridden_) instance_.color = colorOverride_;
}

void MeshRenderer::onEnable() { proxy_ = renderWorldOf(*this).addSurface(object(), lookOf(*this)); }

void MeshRenderer::onDisable() { proxy_.reset(); }

// Replaces the colour too, even one set by the scene. Without a proxy only instance_ changes, and
// onEnable builds the look later.
void MeshRenderer::setMaterial(const Material& material) {
    instance_ = material;
    if (proxy_) proxy_.world()->setLook(proxy_, lookOf(*this));
}

void MeshRenderer::setColor(const Vec4& color) {
    // Lights and flashes set their colour every frame: only a change is
    // handed on, and only the colour.
    if (instance_.color == color) return;
    // Stored even without a proxy, so a colour set while disabled is there for the next onEnable.
    instance_.color = color;
    if (proxy_) proxy_.world()->setColor(proxy_, color);
}

void Camera::declare(Fields& f) {
    f.field("fieldOfView", fieldOfView);
    f.field("near", nearPlane);
    f.field("far", farPlane);
    f.field("depth", depth);
    f.field("targetTexture", targetTexture);
}

// Cameras and lights hand the renderer themselves: it reads their settings
// when it draws, so game code may change them at any time.
void Camera::onEnable() { proxy_ = renderWorldOf(*this).addCamera(*this); }

void Camera::onDisable() { proxy_.reset(); }

void Light::declare(Fields& f) {
    f.field("color", color);
    f.field("intensity", intensity);
    f.field("shadows", shadows);
}

void Light::onEnable() { proxy_ = renderWorldOf(*this).addLight(*this); }

void Light::onDisable() { proxy_.reset(); }

}  // namespace cs
