#pragma once
// What the engine writes into the driving package and game code only reads:
// the car's motion after each physics step, the desktop keys and the
// automation's held drive.
#include "platform/Vehicle.h"

namespace cs {

class DrivingAccess {
public:
    static void setMotion(CarController& car, float speedKmh, int wheelsOnGround) {
        car.speedKmh_ = speedKmh;
        car.wheelsOnGround_ = wheelsOnGround;
    }
    static void setSteerAngle(CarController& car, float degrees) { car.steerAngle_ = degrees; }

    static const DriveInput& desktop(const DrivingControlSettings& s) { return s.desktop_; }
    static void setDesktop(DrivingControlSettings& s, const DriveInput& in) { s.desktop_ = in; }
    static bool scripted(const DrivingControlSettings& s) { return s.scripted_; }
    static void setScripted(DrivingControlSettings& s, bool scripted) { s.scripted_ = scripted; }
    static const DriveInput& scriptedInput(const DrivingControlSettings& s) { return s.scriptedInput_; }
    static void setScriptedInput(DrivingControlSettings& s, const DriveInput& in) { s.scriptedInput_ = in; }
    static std::uint64_t onScreenFrame(const DrivingControlSettings& s) { return s.onScreenFrame_; }
    static void setOnScreenFrame(DrivingControlSettings& s, std::uint64_t frame) { s.onScreenFrame_ = frame; }
};

}  // namespace cs
