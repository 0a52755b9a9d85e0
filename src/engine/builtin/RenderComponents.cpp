#include "platform/Fields.h"
#include "platform/Render.h"

namespace cs {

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
    if (colorOverridden_) instance_.color = colorOverride_;
}

void Camera::declare(Fields& f) {
    f.field("fieldOfView", fieldOfView);
    f.field("near", nearPlane);
    f.field("far", farPlane);
    f.field("depth", depth);
    f.field("targetTexture", targetTexture);
}

void Light::declare(Fields& f) {
    f.field("color", color);
    f.field("intensity", intensity);
    f.field("shadows", shadows);
}

void ParticleEffect::declare(Fields& f) {
    f.field("color", color);
    f.field("count", count);
    f.field("speed", speed);
    f.field("lifetime", lifetime);
}

}  // namespace cs
