#include "engine/render/ParticleBurst.h"

#include <algorithm>
#include <cmath>

namespace cs {

namespace {

float hash01(unsigned n) {
    n = (n ^ 61u) ^ (n >> 16);
    n *= 9u;
    n ^= n >> 4;
    n *= 0x27d4eb2du;
    n ^= n >> 15;
    return static_cast<float>(n & 0xffffffu) / static_cast<float>(0xffffff);
}

const Vec3 kConfetti[] = {{0.95f, 0.25f, 0.3f}, {0.2f, 0.7f, 0.95f}, {1.0f, 0.82f, 0.2f},
                          {0.35f, 0.85f, 0.4f}, {0.75f, 0.4f, 0.95f}, {1.0f, 0.55f, 0.2f}};

// Paper flies out fast, then the air holds it: its speed eases towards a
// slow fall (linear drag), while it sways and turns over.
constexpr float kDrag = 2.2f;        // per second
constexpr float kFallSpeed = 0.9f;   // metres a second, once the burst has spent itself
constexpr float kSwayMetres = 0.25f;

// Each particle's own seed, from which its start, heading and tint follow.
unsigned particleSeed(unsigned seed, int index) { return seed * 7919u + static_cast<unsigned>(index) * 104729u; }

// Seconds into the particle's current life, given its delayed first start.
float timeInLife(double age, float delay, float lifetime) {
    return static_cast<float>(std::fmod(age - delay, static_cast<double>(lifetime)));
}

// A see-through colour is smoke or dust: soft puffs that leave the emitter
// backwards (its -Z, out of an exhaust), rise, swell and fade, instead of
// falling and tumbling like confetti.
void simulatePuffs(const BurstSettings& settings, double age, unsigned seed, std::vector<Particle>& out) {
    const Vec4& c = settings.color;
    const int count = std::min(settings.count, kMaxBurstParticles);
    for (int i = 0; i < count; ++i) {
        const unsigned s = particleSeed(seed, i);
        const float delay = hash01(s) * settings.lifetime;
        if (age < delay) continue;
        const float t = timeInLife(age, delay, settings.lifetime);
        const float f = t / settings.lifetime;
        const Vec3 drift((hash01(s + 1) - 0.5f) * 0.6f, 0.35f + 0.3f * hash01(s + 2), -1.0f);
        const Vec3 at = drift * settings.speed * t + Vec3(0.0f, 0.25f, 0.0f) * (f * f);
        const float size = 0.10f + 0.45f * f * (0.8f + 0.4f * hash01(s + 3));
        const Mat4 local = glm::scale(glm::translate(Mat4(1.0f), at), Vec3(size));
        const float shade = 0.9f + 0.2f * hash01(s + 4);
        out.push_back({local, Vec4(Vec3(c) * shade, c.a * (1.0f - f) * (1.0f - f))});
    }
}

// Where a piece of confetti is t seconds after leaving at velocity v0:
// v(t) = fall + (v0 - fall) e^(-kt), integrated, plus a sideways sway that
// grows as the launch dies away.
Vec3 confettiPosition(const Vec3& v0, float t, float swayPhase, float swayRate) {
    const Vec3 fall(0.0f, -kFallSpeed, 0.0f);
    const float spent = 1.0f - std::exp(-kDrag * t);
    const float sway = kSwayMetres * spent;
    const float angle = swayPhase + swayRate * t;
    return fall * t + (v0 - fall) * (spent / kDrag) + Vec3(std::sin(angle) * sway, 0.0f, std::cos(angle) * sway);
}

// Confetti: flat slips that burst up and out, tumble end over end and
// drift down, in the burst's colour or, for a white burst, in mixed ones.
void simulateConfetti(const BurstSettings& settings, double age, unsigned seed, std::vector<Particle>& out) {
    const Vec4& c = settings.color;
    const bool multicolour = c.r > 0.99f && c.g > 0.99f && c.b > 0.99f;
    const int count = std::min(settings.count, kMaxBurstParticles);
    for (int i = 0; i < count; ++i) {
        const unsigned s = particleSeed(seed, i);
        // Staggered starts, so that the burst does not pulse as one.
        const float delay = hash01(s) * settings.lifetime * 0.35f;
        if (age < delay) continue;
        const float t = timeInLife(age, delay, settings.lifetime);
        const float yaw = hash01(s + 1) * 2.0f * kPi;
        const float lift = 0.45f + 0.55f * hash01(s + 2);
        const Vec3 heading = glm::normalize(Vec3(std::cos(yaw) * (1.0f - lift), lift, std::sin(yaw) * (1.0f - lift)));
        const float speed = settings.speed * (0.55f + 0.45f * hash01(s + 3));
        const Vec3 at = confettiPosition(heading * speed, t, yaw, 2.5f + 2.0f * hash01(s + 7));
        // Full size for most of its life, then gone over the last fifth.
        const float size = 0.15f * std::min(1.0f, 5.0f * (1.0f - t / settings.lifetime));
        const Vec3 axis = glm::normalize(Vec3(hash01(s + 4) - 0.5f, 0.3f, hash01(s + 5) - 0.5f));
        const float spin = (6.0f + 8.0f * hash01(s + 8)) * (hash01(s + 9) < 0.5f ? -1.0f : 1.0f);
        Mat4 local = glm::translate(Mat4(1.0f), at);
        local = glm::rotate(local, t * spin + yaw, axis);
        local = glm::scale(local, Vec3(size, size * 0.08f, size * 0.65f));
        const Vec3 tint = multicolour ? kConfetti[s % 6] : Vec3(c) * (0.8f + 0.4f * hash01(s + 6));
        out.push_back({local, Vec4(tint, 1.0f)});
    }
}

}  // namespace

void simulateBurst(const BurstSettings& settings, double age, unsigned seed, std::vector<Particle>& out) {
    out.clear();
    if (settings.count <= 0 || settings.lifetime <= 0.0f || age < 0.0) return;
    const Vec4& c = settings.color;
    const bool multicolour = c.r > 0.99f && c.g > 0.99f && c.b > 0.99f;
    if (!multicolour && c.a < 0.999f) simulatePuffs(settings, age, seed, out);
    else simulateConfetti(settings, age, seed, out);
}

}  // namespace cs
