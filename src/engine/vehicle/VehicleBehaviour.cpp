// The vehicle package's per-frame behaviour: the controls' inputs into the
// player car, and the driving camera.
#include <algorithm>
#include <cmath>

#include "engine/EngineParts.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/vehicle/DrivingAccess.h"
#include "platform/Physics.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/Vehicle.h"

namespace cs {

namespace {

DriveInput combine(DriveInput a, const DriveInput& b) {
    a.gas = std::max(a.gas, b.gas);
    a.brake = std::max(a.brake, b.brake);
    a.steer += b.steer;
    return a;
}

DriveInput clampInput(DriveInput in) {
    in.gas = std::clamp(in.gas, 0.0f, 1.0f);
    in.brake = std::clamp(in.brake, 0.0f, 1.0f);
    in.steer = std::clamp(in.steer, -1.0f, 1.0f);
    return in;
}

// The keyboard, gamepad and automation inputs every car hears.
DriveInput sharedInput(DrivingControlSettings& settings) {
    DriveInput in = DrivingAccess::desktop(settings);
    if (DrivingAccess::scripted(settings)) in = combine(in, DrivingAccess::scriptedInput(settings));
    return in;
}

bool held(const HoldButton* b) { return b && b->held; }

void show(SceneObject* o, bool visible) {
    if (o && o->activeSelf() != visible) o->setActive(visible);
}

// Without on-screen controls in the scene the keyboard, gamepad and the
// automation drive the player car directly.
class DirectDriving final : public EngineSystem {
public:
    void frameBegin(Engine& engine) override {
        DrivingControlSettings& settings = engine.drivingControls();
        const std::uint64_t controlsFrame = DrivingAccess::onScreenFrame(settings);
        if (controlsFrame != 0 && controlsFrame + 1 >= engine.frameCount()) return;
        CarController* car = findActivePlayerCar(engine);
        if (car) car->input = clampInput(sharedInput(settings));
    }
};

}  // namespace

std::unique_ptr<EngineSystem> makeDirectDriving() { return std::make_unique<DirectDriving>(); }

CarController* findActivePlayerCar(const Runtime& runtime) {
    return static_cast<const Engine&>(runtime).activePlayerCar();
}

void MobileDrivingControls::update() {
    Runtime& rt = runtime();
    DrivingControlSettings& settings = rt.drivingControls();
    const bool wheel = settings.controlType() == ControlType::SteeringWheel;
    show(touchLayout, !wheel);
    show(steeringLayout, wheel);
    DriveInput in;
    in.gas = held(gasButton) ? 1.0f : 0.0f;
    in.brake = held(brakeButton) ? 1.0f : 0.0f;
    if (wheel)
        in.steer = std::isfinite(wheelSteer) ? wheelSteer : 0.0f;
    else
        in.steer = (held(rightButton) ? 1.0f : 0.0f) - (held(leftButton) ? 1.0f : 0.0f);
    in = combine(in, sharedInput(settings));
    DrivingAccess::setOnScreenFrame(settings, rt.frameCount());
    if (CarController* car = findActivePlayerCar(rt)) car->input = clampInput(in);
}

namespace {

float yawOf(const Vec3& dir) { return std::atan2(dir.x, dir.z); }
Vec3 alongYaw(float yaw) { return {std::sin(yaw), 0.0f, std::cos(yaw)}; }

float wrapRadians(float a) {
    a = std::fmod(a + kPi, 2.0f * kPi);
    if (a < 0.0f) a += 2.0f * kPi;
    return a - kPi;
}

}  // namespace

void DrivingCamera::lateUpdate() {
    SceneObject* follow = target;
    const CarController* car = nullptr;
    if (!follow || !follow->activeInHierarchy()) {
        car = findActivePlayerCar(runtime());
        follow = car ? &car->object() : nullptr;
    } else {
        car = follow->get<CarController>();
    }
    if (!follow) return;
    // Follow the pose the car is drawn at, so that the two move as one.
    Vec3 at = follow->position();
    Quat turn = follow->rotation();
    const auto* engine = dynamic_cast<const Engine*>(&runtime());
    if (const PhysicsSystem* physics = engine ? engine->system<PhysicsSystem>() : nullptr)
        physics->interpolatedPose(*follow, static_cast<float>(engine->physicsAlpha()), at, turn);
    Vec3 nose = turn * Vec3(0.0f, 0.0f, 1.0f);
    nose.y = 0.0f;
    nose = glm::dot(nose, nose) > 1e-6f ? glm::normalize(nose) : Vec3(0.0f, 0.0f, 1.0f);
    // The way the view looks: along the car, over its tail in reverse, and
    // a little into the corner the front wheels are turned for.
    const bool reversing = reverseView && car && car->gear() == Gear::Reverse;
    float wanted = yawOf(nose) + (reversing ? kPi : 0.0f);
    if (car) wanted += glm::radians(car->steerAngle()) * turnLead * (reversing ? 1.0f : -1.0f);
    const float dt = runtime().unscaledDeltaTime();
    const float blend = 1.0f - std::exp(-std::max(0.0f, smoothing) * dt);
    SceneObject& self = object();
    // A far jump (a restart elsewhere) snaps instead of sweeping across the level.
    if (snap_ || glm::distance(self.position(), at) > 4.0f * (distance + height)) {
        viewYaw_ = wanted;
        snap_ = false;
    } else {
        viewYaw_ = wrapRadians(viewYaw_ + wrapRadians(wanted - viewYaw_) * blend);
    }
    const Vec3 view = alongYaw(viewYaw_);
    const Vec3 pivot = at + Vec3(0.0f, std::max(0.5f, height * 0.5f), 0.0f);
    const Vec3 aim = at + view * lookAhead + Vec3(0.0f, lookAhead > 0.0f ? 0.6f : std::max(0.5f, height * 0.5f), 0.0f);
    Vec3 next = at - view * distance + Vec3(0.0f, height, 0.0f);
    // Never behind a wall: pull in to just in front of whatever is in the way.
    RaycastHit hit;
    if (raycast(pivot, next, hit, follow)) {
        const Vec3 dir = glm::normalize(next - pivot);
        next = hit.point - dir * std::min(0.3f, hit.distance * 0.5f);
    }
    self.setPosition(next);
    self.lookAt(aim);
}

void TopDownCamera::lateUpdate() {
    const CarController* car = findActivePlayerCar(runtime());
    if (!car) return;
    const SceneObject& body = car->object();
    Vec3 at = body.position();
    Quat turn = body.rotation();
    const auto* engine = dynamic_cast<const Engine*>(&runtime());
    if (const PhysicsSystem* physics = engine ? engine->system<PhysicsSystem>() : nullptr)
        physics->interpolatedPose(body, static_cast<float>(engine->physicsAlpha()), at, turn);
    Vec3 nose = turn * Vec3(0.0f, 0.0f, 1.0f);
    nose.y = 0.0f;
    const float wanted = glm::dot(nose, nose) > 1e-6f ? yawOf(nose) : viewYaw_;
    const float blend = 1.0f - std::exp(-std::max(0.0f, smoothing) * runtime().unscaledDeltaTime());
    viewYaw_ = snap_ ? wanted : wrapRadians(viewYaw_ + wrapRadians(wanted - viewYaw_) * blend);
    snap_ = false;
    SceneObject& self = object();
    self.setPosition(at + Vec3(0.0f, std::max(2.0f, height), 0.0f));
    // Looking straight down, "up" on the screen is the way the car points.
    self.lookAt(at, alongYaw(viewYaw_));
}

}  // namespace cs
