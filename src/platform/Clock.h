#pragma once
// The device's clock, as the game sees it.
//
// DateTime is a point on the system clock (an instant; no zone attached).
// "Local" is the reading of the device clock; turning an instant into local
// calendar fields (and back) is done where text is written or read, e.g. by
// DateTimeExtension, with the process's time zone (TZ / /etc/localtime).
//
// Tests inject the clock with ScopedClockOverride; overrides nest and each
// restores the previous source when it ends. Main thread only.
#include <chrono>
#include <functional>

namespace cs {

using DateTime = std::chrono::system_clock::time_point;

// The current date and time: std::chrono::system_clock::now() unless an
// override is in force.
DateTime localNow();

class ScopedClockOverride {
public:
    // localNow() returns source() while this object lives.
    explicit ScopedClockOverride(std::function<DateTime()> source);
    // localNow() returns a settable fixed time, starting at `fixed`.
    explicit ScopedClockOverride(DateTime fixed);
    ~ScopedClockOverride();
    ScopedClockOverride(const ScopedClockOverride&) = delete;
    ScopedClockOverride& operator=(const ScopedClockOverride&) = delete;

    // For the fixed-time form: move the injected clock.
    void set(DateTime t) { fixed_ = t; }
    void advance(std::chrono::system_clock::duration d) { fixed_ += d; }
    DateTime now() const { return fixed_; }

private:
    DateTime fixed_{};
    std::function<DateTime()> previous_;
};

}  // namespace cs
