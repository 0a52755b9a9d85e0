#include "engine/vehicle/SteeringWheel.h"

#include <algorithm>
#include <cmath>

#include "platform/Fields.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"
#include "platform/Vehicle.h"

namespace cs {

namespace {

constexpr float kDegrees = 57.29577951308232f;
// Nearer the centre than this (window pixels) a finger's bearing jumps about.
constexpr float kCentreDeadZone = 8.0f;

float wrapDegrees(float d) {
    d = std::fmod(d + 180.0f, 360.0f);
    if (d < 0.0f) d += 360.0f;
    return d - 180.0f;
}

}  // namespace

void SteeringWheel::declare(Fields& f) {
    f.field("controls", controls);
    f.field("wheel", wheel);
    f.field("mark", mark);
    f.field("maxAngle", maxAngle);
    f.field("returnSpeed", returnSpeed);
}

float SteeringWheel::steer() const { return maxAngle > 0.0f ? std::clamp(angle_ / maxAngle, -1.0f, 1.0f) : 0.0f; }

void SteeringWheel::start() {
    if (const UiRect* r = mark ? mark->get<UiRect>() : nullptr) {
        markRest_ = (r->offsetMin + r->offsetMax) * 0.5f;
        markHalf_ = (r->offsetMax - r->offsetMin) * 0.5f;
        markKnown_ = true;
    }
    apply();
}

bool SteeringWheel::bearing(Vec2 p, float& degrees) const {
    const UiRect* r = object().get<UiRect>();
    if (!r) return false;
    const Vec4 rect = r->screenRect();
    const Vec2 centre{rect.x + rect.z * 0.5f, rect.y + rect.w * 0.5f};
    const Vec2 d = p - centre;
    if (!std::isfinite(d.x) || !std::isfinite(d.y) || glm::length(d) < kCentreDeadZone) return false;
    // Window y grows downwards, so this bearing grows clockwise on screen.
    degrees = std::atan2(d.x, -d.y) * kDegrees;
    return true;
}

void SteeringWheel::fingerDown(int finger, Vec2 p) {
    if (held()) return;  // one hand on the wheel at a time
    finger_ = finger;
    bearingKnown_ = bearing(p, lastBearing_);
}

void SteeringWheel::fingerMoved(int finger, Vec2 p) {
    if (finger != finger_) return;
    float now = 0.0f;
    if (!bearing(p, now)) return;
    // Follow the finger by its change in bearing, so grabbing the wheel
    // anywhere does not make it jump, and going past the stop and back
    // turns it back at once.
    if (bearingKnown_) angle_ = std::clamp(angle_ + wrapDegrees(now - lastBearing_), -maxAngle, maxAngle);
    lastBearing_ = now;
    bearingKnown_ = true;
    apply();
}

void SteeringWheel::fingerUp(int finger) {
    if (finger == finger_) finger_ = kNoFinger;
}

void SteeringWheel::onDisable() {
    finger_ = kNoFinger;
    angle_ = 0.0f;
    apply();
}

void SteeringWheel::update() {
    if (!held() && angle_ != 0.0f) {
        const float back = std::max(0.0f, returnSpeed) * runtime().unscaledDeltaTime();
        angle_ = std::abs(angle_) <= back ? 0.0f : angle_ - std::copysign(back, angle_);
    }
    apply();
}

void SteeringWheel::apply() {
    SceneObject& turned = wheel ? *wheel : object();
    // UI space has y up, so a clockwise turn on screen is a negative roll.
    turned.setLocalRotation(eulerDegrees(Vec3(0.0f, 0.0f, -angle_)));
    if (markKnown_) {
        if (UiRect* r = mark->get<UiRect>()) {
            const float a = -angle_ / kDegrees;
            const Vec2 at{markRest_.x * std::cos(a) - markRest_.y * std::sin(a),
                          markRest_.x * std::sin(a) + markRest_.y * std::cos(a)};
            r->offsetMin = at - markHalf_;
            r->offsetMax = at + markHalf_;
        }
    }
    if (controls) controls->wheelSteer = steer();
}

}  // namespace cs
