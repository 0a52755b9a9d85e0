// The vehicle package's per-frame behaviour: the controls' inputs into the
// player car, and the driving camera.
#include <algorithm>
#include <cmath>

#include "engine/EngineParts.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsSystem.h"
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
    DriveInput in = settings.desktop;
    if (settings.scripted) in = combine(in, settings.scriptedInput);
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
        if (controlsFrame != 0 && controlsFrame + 1 >= engine.frameCount()) return;
        CarController* car = findActivePlayerCar(engine);
        if (car) car->input = clampInput(sharedInput(engine.drivingControls()));
    }
    std::uint64_t controlsFrame = 0;  // the last frame in which on-screen controls fed the car
};

}  // namespace

std::unique_ptr<EngineSystem> makeDirectDriving() { return std::make_unique<DirectDriving>(); }

CarController* findActivePlayerCar(const Runtime& runtime) {
    for (SceneObject* o : runtime.findAllWithTag("Player"))
        if (auto* car = o->get<CarController>()) return car;
    return nullptr;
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
    if (auto* engine = dynamic_cast<Engine*>(&rt))
        if (auto* direct = engine->system<DirectDriving>()) direct->controlsFrame = rt.frameCount();
    if (CarController* car = findActivePlayerCar(rt)) car->input = clampInput(in);
}

void DrivingCamera::lateUpdate() {
    SceneObject* follow = target;
    if (!follow || !follow->activeInHierarchy()) {
        CarController* car = findActivePlayerCar(runtime());
        follow = car ? &car->object() : nullptr;
    }
    if (!follow) return;
    // Follow the pose the car is drawn at, so that the two move as one.
    Vec3 at = follow->position();
    Quat turn = follow->rotation();
    const auto* engine = dynamic_cast<const Engine*>(&runtime());
    if (const PhysicsSystem* physics = engine ? engine->system<PhysicsSystem>() : nullptr)
        physics->interpolatedPose(*follow, static_cast<float>(engine->physicsAlpha()), at, turn);
    Vec3 back = turn * Vec3(0.0f, 0.0f, 1.0f);
    back.y = 0.0f;
    back = glm::dot(back, back) > 1e-6f ? -glm::normalize(back) : Vec3(0.0f, 0.0f, -1.0f);
    const Vec3 pivot = at + Vec3(0.0f, std::max(0.5f, height * 0.5f), 0.0f);
    Vec3 wanted = at + back * distance + Vec3(0.0f, height, 0.0f);
    SceneObject& self = object();
    const float dt = runtime().unscaledDeltaTime();
    const float blend = 1.0f - std::exp(-std::max(0.0f, smoothing) * dt);
    Vec3 next = glm::mix(self.position(), wanted, blend);
    // A far jump (a restart elsewhere) snaps instead of sweeping across the level.
    if (glm::distance(self.position(), wanted) > 4.0f * (distance + height)) next = wanted;
    // Never behind a wall: pull in to just in front of whatever is in the way.
    RaycastHit hit;
    if (raycast(pivot, next, hit, follow)) {
        const Vec3 dir = glm::normalize(next - pivot);
        next = hit.point - dir * std::min(0.3f, hit.distance * 0.5f);
    }
    self.setPosition(next);
    self.lookAt(pivot);
}

}  // namespace cs
