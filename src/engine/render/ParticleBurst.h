#pragma once
// The particles of a burst at a given age: confetti flies out of the
// emitter on its own heading and speed, is slowed by the air, sways and
// turns over as it drifts down, and starts over after the lifetime. A
// see-through colour makes puffs of smoke or dust instead, which drift back
// and up, swell and fade. The same settings, age and seed give the same
// particles, so a burst looks the same on every run.
#include <vector>

#include "engine/render/RenderWorld.h"

namespace cs {

struct BurstSettings {
    Vec4 color{1.0f};  // white: confetti of mixed colours
    int count = 60;
    float speed = 4.0f;
    float lifetime = 2.0f;
};

// At most this many particles per burst.
inline constexpr int kMaxBurstParticles = 2000;

// Replaces out with the particles shown at that age (seconds since the burst
// began); a particle whose start is still to come is left out.
void simulateBurst(const BurstSettings& settings, double age, unsigned seed, std::vector<Particle>& out);

}  // namespace cs
