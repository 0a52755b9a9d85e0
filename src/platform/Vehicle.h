#pragma once
// The vehicle package: a car controller over the physics engine's raycast
// vehicle, the on-screen driving controls and the driving camera.
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Runtime.h"

namespace cs {

enum class ControlType { TouchButtons, SteeringWheel };

// The package-wide control type; it stays in force across scene loads.
// The driver's inputs as the controls produce them.
struct DriveInput {
    float gas = 0.0f;    // 0..1
    float brake = 0.0f;  // 0..1
    float steer = 0.0f;  // -1 (left) .. 1 (right)
};

class DrivingAccess;  // the engine's side of the driving package

class DrivingControlSettings {
public:
    ControlType controlType() const { return type_; }
    void setControlType(ControlType type) { type_ = type; }

private:
    friend class DrivingAccess;
    ControlType type_ = ControlType::TouchButtons;
    // Desktop keyboard and gamepad state, written by the window backend each
    // frame and added to the on-screen controls' input.
    DriveInput desktop_;
    // Held by the automation's "drive" command until the next one.
    bool scripted_ = false;
    DriveInput scriptedInput_;
    // The last frame in which on-screen controls fed the player car; until
    // they stop, the keys no longer drive it directly.
    std::uint64_t onScreenFrame_ = 0;
};

enum class Gear { Forward, Reverse };

// The car's origin is the ground point under the middle of its wheelbase when
// it stands at rest; its body's solid colliders are the chassis the world
// collides with, the wheels are rays under it.
class CarController : public Component {
public:
    void declare(Fields& f) override;

    // The engine torque setting; the package drives the wheels with it.
    float engineTorque = 6000.0f;
    float maxBrakeTorque = 9000.0f;
    float maxSteerAngle = 35.0f;  // degrees
    float maxForwardKmh = 40.0f;
    float maxReverseKmh = 15.0f;
    Vec3 wheelbase{1.6f, 0.0f, 2.5f};  // track width, -, axle distance (metres)
    float wheelRadius = 0.33f;
    float suspensionRest = 0.25f;
    // The drawn wheels, front left, front right, rear left, rear right (optional:
    // children named WheelFL, WheelFR, WheelRL and WheelRR are found by name).
    std::vector<SceneObject*> wheels;

    Gear gear() const { return gear_; }
    void setGear(Gear gear) { gear_ = gear; }
    void gearUp() { gear_ = Gear::Forward; }      // bound to the gear buttons
    void gearDown() { gear_ = Gear::Reverse; }
    DriveInput input;     // set by the controls each frame
    // As of the last physics step.
    float speedKmh() const { return speedKmh_; }  // signed: negative when rolling backwards
    float steerAngle() const { return steerAngle_; }  // current wheel angle, degrees
    int wheelsOnGround() const { return wheelsOnGround_; }

private:
    friend class DrivingAccess;  // the physics writes the car's motion back
    Gear gear_ = Gear::Forward;
    float speedKmh_ = 0.0f;
    float steerAngle_ = 0.0f;
    int wheelsOnGround_ = 0;
};

// A held on-screen control (gas, brake, left, right, nitro).
class HoldButton : public Component {
public:
    void declare(Fields& f) override;
    void onPointerDown() override { held = true; }
    void onPointerUp() override { held = false; }
    void onDisable() override { held = false; }
    bool held = false;
};

// The on-screen driving controls. Touch buttons or a steering wheel drive
// the car controller of the active player vehicle; on the desktop the
// keyboard and a gamepad drive the same inputs.
class MobileDrivingControls : public Component {
public:
    void declare(Fields& f) override;
    void update() override;
    HoldButton* gasButton = nullptr;
    HoldButton* brakeButton = nullptr;
    HoldButton* leftButton = nullptr;
    HoldButton* rightButton = nullptr;
    SceneObject* touchLayout = nullptr;     // shown for touch buttons
    SceneObject* steeringLayout = nullptr;  // shown for the steering wheel
    float wheelSteer = 0.0f;                // -1..1 from the dragged wheel
};

// The chase camera: behind and above the car, swinging round after it.
class DrivingCamera : public Component {
public:
    void declare(Fields& f) override;
    void onEnable() override { snap_ = true; }
    void lateUpdate() override;
    SceneObject* target = nullptr;  // follows the active player vehicle when empty
    float distance = 7.0f;
    float height = 3.0f;
    float smoothing = 6.0f;
    // Metres ahead of the car the view is aimed at, so the road beyond the
    // car stays in sight over its roof.
    float lookAhead = 0.0f;
    // Share of the front wheels' angle the view leads by, into a corner.
    float turnLead = 0.0f;
    // In reverse gear, look the way the car goes: over its tail.
    bool reverseView = false;

private:
    float viewYaw_ = 0.0f;  // radians about +Y, 0 looking along +Z
    bool snap_ = true;
};

// The view from straight above the car, its nose up the screen: for
// squaring up in a bay. Shown instead of the chase camera when chosen.
class TopDownCamera : public Component {
public:
    void declare(Fields& f) override;
    void onEnable() override { snap_ = true; }
    void lateUpdate() override;
    float height = 18.0f;    // metres above the car
    float smoothing = 6.0f;  // how quickly it turns after the car

private:
    float viewYaw_ = 0.0f;
    bool snap_ = true;
};

// The car controller of the active player vehicle: the first active object
// tagged "Player" that carries one (nullptr when there is none).
CarController* findActivePlayerCar(const Runtime& runtime);

}  // namespace cs
