#pragma once
// What the car's drawn body shows of the driving: it leans on its springs
// (pitch under braking and pulling away, roll in a corner, from how far the
// raycast wheels are compressed), the brake lights glow while the brake is
// pressed and the reversing lights while the gear is in reverse. Only the
// drawing moves: the physics body is untouched.
//
// The body's parts are the children of a child named "Chassis"; the lights
// are its children "TaillightL", "TaillightR", "ReverseLightL" and
// "ReverseLightR". A car without them simply shows less.
#include <array>

#include "platform/Math.h"

namespace cs {

class MeshRenderer;
class SceneObject;

class DrawnBody {
public:
    explicit DrawnBody(SceneObject& car);

    // compression: metres each wheel's spring is shorter than at rest
    // (front left, front right, rear left, rear right); track and axle the
    // distances between the wheels.
    void show(const std::array<float, 4>& compression, float track, float axle, bool braking, bool reversing);

    // How much the drawing exaggerates the lean the springs give, so that
    // it reads on a phone screen.
    static constexpr float kLeanGain = 2.5f;
    static constexpr float kMaxLeanDegrees = 6.0f;

private:
    struct Light {
        MeshRenderer* renderer = nullptr;
        Vec4 off{1.0f};
    };
    static Light lightAt(SceneObject* chassis, const char* name);
    static void set(const Light& light, bool on, const Vec4& onColour);

    SceneObject* chassis_ = nullptr;
    Vec3 restPosition_{0.0f};
    Quat restRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    std::array<Light, 2> brake_{};
    std::array<Light, 2> reverse_{};
};

}  // namespace cs
