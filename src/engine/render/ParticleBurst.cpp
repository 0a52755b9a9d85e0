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

constexpr float kGravity = 4.0f;  // gentler than the real one: confetti drifts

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

}  // namespace

void simulateBurst(const BurstSettings& settings, double age, unsigned seed, std::vector<Particle>& out) {
    out.clear();
    if (settings.count <= 0 || settings.lifetime <= 0.0f || age < 0.0) return;
    const Vec4& c = settings.color;
    const bool multicolour = c.r > 0.99f && c.g > 0.99f && c.b > 0.99f;
    if (!multicolour && c.a < 0.999f) {
        simulatePuffs(settings, age, seed, out);
        return;
    }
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
        const Vec3 at = heading * speed * t + Vec3(0.0f, -kGravity, 0.0f) * (t * t * 0.5f);
        const float size = 0.14f * (1.0f - 0.6f * t / settings.lifetime);
        Mat4 local = glm::translate(Mat4(1.0f), at);
        local = glm::rotate(local, t * 7.0f + yaw, glm::normalize(Vec3(hash01(s + 4), 1.0f, hash01(s + 5))));
        local = glm::scale(local, Vec3(size, size * 0.25f, size));
        const Vec3 tint = multicolour ? kConfetti[s % 6] : Vec3(c) * (0.8f + 0.4f * hash01(s + 6));
        out.push_back({local, Vec4(tint, 1.0f)});
    }
}

}  // namespace cs
