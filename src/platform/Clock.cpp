/*
 * Answers localNow() from one process-wide source, which an override swaps for its own and puts
 * back on destruction; an empty source means the system clock.
 */
#include "platform/Clock.h"

#include <utility>

namespace cs {
namespace {
std::function<DateTime()>& clockSource() {
    static std::function<DateTime()> source;
    return source;
}
}  // namespace

DateTime localNow() {
    const auto& source = clockSource();
    return source ? source() : std::chrono::system_clock::now();
}

ScopedClockOverride::ScopedClockOverride(std::function<DateTime()> source)
    : previous_(std::exchange(clockSource(), std::move(source))) {}

// The lambda reads fixed_ on each call, so set() and advance() take effect at once. It holds this
// object's address, which deleted copying keeps stable.
ScopedClockOverride::ScopedClockOverride(DateTime fixed)
    : fixed_(fixed), previous_(std::exchange(clockSource(), [this] { return fixed_; })) {}

// Overrides must end in the reverse of the order they began, or an older source would replace one
// still in use.
ScopedClockOverride::~ScopedClockOverride() { clockSource() = std::move(previous_); }

}  // namespace cs
