/*
 * Poses the car's drawn chassis and tints its lights from spring compression and two flags. The
 * constructor records the rest pose and each light's unlit colour, and every show call works from
 * those records, so lean never builds up between calls. With no chassis found, show returns at
 * once.
 */
#include "engine/vehicle/DrawnBody.h"

#include <algorithm>
#include <cmath>

#include "platform/Render.h"
#include "platform/SceneObject.h"

namespace cs {

namespace {

const Vec4 kBrakeGlow{1.0f, 0.12f, 0.08f, 1.0f};
const Vec4 kReverseGlow{1.0f, 1.0f, 0.95f, 1.0f};

}  // namespace

DrawnBody::DrawnBody(SceneObject& car) : chassis_(car.findChild("Chassis")) {
    if (!chassis_) return;
    restPosition_ = chassis_->localPosition();
    restRotation_ = chassis_->localRotation();
    brake_ = {lightAt(chassis_, "TaillightL"), lightAt(chassis_, "TaillightR")};
    reverse_ = {lightAt(chassis_, "ReverseLightL"), lightAt(chassis_, "ReverseLightR")};
}

DrawnBody::Light DrawnBody::lightAt(SceneObject* chassis, const char* name) {
    Light light;
    SceneObject* o = chassis->findChild(name);
    light.renderer = o ? o->get<MeshRenderer>() : nullptr;
    // Read once, at construction, before set ever paints the light; reading it later could take
    // the glow for the unlit colour.
    if (light.renderer) light.off = light.renderer->material().color;
    return light;
}

void DrawnBody::set(const Light& light, bool on, const Vec4& onColour) {
    if (light.renderer) light.renderer->setColor(on ? onColour : light.off);
}

void DrawnBody::show(const std::array<float, 4>& compression, float track, float axle, bool braking, bool reversing) {
    if (!chassis_) return;
    const float front = (compression[0] + compression[1]) * 0.5f;
    const float rear = (compression[2] + compression[3]) * 0.5f;
    const float left = (compression[0] + compression[2]) * 0.5f;
    const float right = (compression[1] + compression[3]) * 0.5f;
    auto lean = [](float drop, float span) {
        // A 0.04 m difference over a 2.5 m span is about 0.92 degrees, drawn as 2.3. The 0.5 m
        // floor keeps a zero span from giving a right angle.
        const float degrees = glm::degrees(std::atan2(drop, std::max(0.5f, span))) * kLeanGain;
        return std::clamp(degrees, -kMaxLeanDegrees, kMaxLeanDegrees);
    };
    // Nose down when the front springs are the shorter; down on the side
    // whose springs are. Pitch is about the car's +X, roll about its +Z.
    const float pitch = lean(front - rear, axle);
    const float roll = lean(right - left, track);
    // An average squeeze of 0.02 m lowers the body by a further 0.03 m.
    const float sink = (front + rear) * 0.5f * (kLeanGain - 1.0f);
    chassis_->setLocalRotation(restRotation_ * eulerDegrees(Vec3(pitch, 0.0f, roll)));
    chassis_->setLocalPosition(restPosition_ - Vec3(0.0f, std::clamp(sink, -0.05f, 0.08f), 0.0f));
    for (const Light& l : brake_) set(l, braking, kBrakeGlow);
    for (const Light& l : reverse_) set(l, reversing, kReverseGlow);
}

}  // namespace cs
