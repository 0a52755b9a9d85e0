#pragma once
// The keyboard and gamepad as a driver uses them. Keys and sticks say what
// the driver wants (go forward, go back, steer); this turns that into the
// car's pedals and gear the way desktop driving games do:
// - the back key brakes while the car rolls forward and, once it stands,
//   drives it backwards while held, putting the gear in reverse; the forward
//   key does the same the other way round;
// - the brake key only brakes; the gear key flips the gear;
// - held steering keys turn the wheel in over about half a second and let it
//   back faster, so a tap makes a small correction and a hold full lock; a
//   stick steers as far as it is pushed.
// The window feeds it key and pad state, and so does the automation's "key"
// command: both reach the car through the same path.
#include <array>
#include <optional>
#include <string_view>

#include "engine/core/EngineSystem.h"
#include "platform/Vehicle.h"

namespace cs {

class DesktopDriving final : public EngineSystem {
public:
    enum class Key { Up, Down, Left, Right, W, S, A, D, Space, G, Count };

    // "Up", "Down", "Left", "Right", "W", "S", "A", "D", "Space", "G"
    // (letters in either case); nothing for any other name.
    static std::optional<Key> keyNamed(std::string_view name);
    static std::string_view nameOf(Key key);

    void setKey(Key key, bool down);
    void releaseAll();
    // The gamepad's wishes this frame: triggers 0..1, stick -1..1.
    void setPad(float forward, float back, float steer);
    void padGearToggle() { gearToggles_ += 1; }

    // One frame of shaping: the car's pedals, and its gear set as the
    // driver's keys ask. No key and no pad leaves the car untouched.
    DriveInput shape(CarController& car, float dt);
    float keyboardSteer() const { return steer_; }

    void frameBegin(Engine& engine) override;

    static constexpr float kSteerInPerSecond = 2.0f;   // full lock from the centre in 0.5 s
    static constexpr float kSteerOutPerSecond = 4.0f;  // back to the centre in 0.25 s
    static constexpr float kStandstillKmh = 0.6f;      // slower than this the gear may change

private:
    bool held(Key key) const { return keys_[static_cast<std::size_t>(key)]; }
    float forwardWish() const;
    float backWish() const;
    float steerTarget() const;
    void rampSteer(float target, float dt);

    std::array<bool, static_cast<std::size_t>(Key::Count)> keys_{};
    float padForward_ = 0.0f;
    float padBack_ = 0.0f;
    float padSteer_ = 0.0f;
    float steer_ = 0.0f;
    int gearToggles_ = 0;
};

}  // namespace cs
