/*
 * Turns keys and a gamepad into the car's gas, brake, steering and gear. Key and pad events only
 * store state; once a frame, frameBegin has shape turn that state into a DriveInput and hands it
 * to the driving controls. Steering keys are ramped over time while pad steering is added as it
 * is. A pedal also chooses the gear, so holding the back key first brakes and then reverses.
 */
#include "engine/vehicle/DesktopDriving.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/vehicle/DrivingAccess.h"

namespace cs {

namespace {

// Looked up by the key's number, so the order here has to match the Key enum.
constexpr std::array<std::string_view, static_cast<std::size_t>(DesktopDriving::Key::Count)> kNames = {
    "Up", "Down", "Left", "Right", "W", "S", "A", "D", "Space", "G"};

bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // std::tolower is undefined for negative values, which a plain char can hold, hence
               // the casts.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// std::clamp would let NaN through, so anything not finite becomes 0; infinity gives 0 as well,
// not the limit.
float finiteIn(float v, float lo, float hi) { return std::isfinite(v) ? std::clamp(v, lo, hi) : 0.0f; }

}  // namespace

std::optional<DesktopDriving::Key> DesktopDriving::keyNamed(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (sameName(name, kNames[i])) return static_cast<Key>(i);
    return std::nullopt;
}

std::string_view DesktopDriving::nameOf(Key key) { return kNames[static_cast<std::size_t>(key)]; }

// Presses are counted rather than stored as a flag, so two quick ones between frames both reach
// shape, where they cancel out.
void DesktopDriving::setKey(Key key, bool down) {
    if (key == Key::Count) return;
    bool& state = keys_[static_cast<std::size_t>(key)];
    // The gear key acts when it goes down; holding it does nothing more.
    if (key == Key::G && down && !state) ++gearToggles_;
    state = down;
}

// steer_ is left alone, so the wheel runs back to the centre at its usual rate instead of jumping
// there.
void DesktopDriving::releaseAll() {
    keys_.fill(false);
    padForward_ = padBack_ = padSteer_ = 0.0f;
}

void DesktopDriving::setPad(float forward, float back, float steer) {
    padForward_ = finiteIn(forward, 0.0f, 1.0f);
    padBack_ = finiteIn(back, 0.0f, 1.0f);
    padSteer_ = finiteIn(steer, -1.0f, 1.0f);
}

float DesktopDriving::forwardWish() const {
    return std::max(held(Key::Up) || held(Key::W) ? 1.0f : 0.0f, padForward_);
}

float DesktopDriving::backWish() const {
    return std::max(held(Key::Down) || held(Key::S) ? 1.0f : 0.0f, padBack_);
}

// Left and right held together cancel to 0, which straightens the wheel.
float DesktopDriving::steerTarget() const {
    const bool left = held(Key::Left) || held(Key::A);
    const bool right = held(Key::Right) || held(Key::D);
    return (right ? 1.0f : 0.0f) - (left ? 1.0f : 0.0f);
}

void DesktopDriving::rampSteer(float target, float dt) {
    // Turning further the same way goes at the slow rate; straightening up
    // (or swapping sides, through the centre) at the quick one.
    const bool outwards = target != 0.0f && (steer_ == 0.0f || (target > 0.0f) == (steer_ > 0.0f)) &&
                          std::abs(target) > std::abs(steer_);
    const float rate = outwards ? kSteerInPerSecond : kSteerOutPerSecond;
    const float step = rate * std::max(0.0f, dt);
    // The clamp stops the wheel exactly at the target, however long the frame was. A negative dt
    // was turned into a step of 0 above, which also keeps the clamp's bounds in order.
    steer_ += std::clamp(target - steer_, -step, step);
}

DriveInput DesktopDriving::shape(CarController& car, float dt) {
    rampSteer(steerTarget(), dt);
    for (; gearToggles_ > 0; --gearToggles_)
        car.setGear(car.gear() == Gear::Forward ? Gear::Reverse : Gear::Forward);
    DriveInput in;
    in.steer = std::clamp(steer_ + padSteer_, -1.0f, 1.0f);
    const float forward = forwardWish();
    const float back = backWish();
    // Tested before the pedals, so while Space is held they give no gas and change no gear.
    if (held(Key::Space)) {
        in.brake = 1.0f;
        return in;
    }
    if (forward > 0.0f && back > 0.0f) {  // both pedals: the brake wins
        in.brake = std::max(forward, back);
        return in;
    }
    const float wish = std::max(forward, back);
    if (wish <= 0.0f) return in;
    const Gear wanted = forward > 0.0f ? Gear::Forward : Gear::Reverse;
    // Rolling forwards with S held, the car gets brake 1 and stays in Forward. Once its speed is
    // down to kStandstillKmh, the same key selects Reverse and becomes gas.
    if (car.gear() != wanted) {
        // Still rolling the other way: brake first; once it stands, change gear.
        if (std::abs(car.speedKmh()) > kStandstillKmh) {
            in.brake = wish;
            return in;
        }
        car.setGear(wanted);
    }
    in.gas = wish;
    return in;
}

// The ramp uses unscaled time, so the wheel turns at the same pace when game time is slowed.
// Without a car, waiting gear presses are dropped so they cannot shift the next one.
void DesktopDriving::frameBegin(Engine& engine) {
    CarController* car = findActivePlayerCar(engine);
    DriveInput in;
    if (car) in = shape(*car, engine.unscaledDeltaTime());
    else gearToggles_ = 0;
    // Sent without a car too: the empty input replaces the last one, so no pedal stays pressed.
    DrivingAccess::setDesktop(engine.drivingControls(), in);
}

}  // namespace cs
