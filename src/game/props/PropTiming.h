#pragma once
// Props that were tuned as "so much per frame" at 60 frames per second. They
// take the frame's real (unscaled) length in sixtieths of a second, so they
// keep their tuned speed on a 30, 120 or 144 Hz display and keep running
// while the game's time scale is 0, as they always have.
#include "platform/Runtime.h"

namespace props {

inline constexpr float kTunedFrameRate = 60.0f;

// How many 60 Hz frames the last rendered frame lasted (1 at 60 Hz).
inline float tunedFrames(const cs::Runtime& runtime) { return runtime.unscaledDeltaTime() * kTunedFrameRate; }

}  // namespace props
