/*
 * Turns float clips into 16-bit output and reads them at other speeds. sampleAt interpolates for
 * both readers: resample holds the last sample at the end, readLooped blends it into the first. No
 * state is kept here, so the caller of readLooped passes the returned position back in.
 */
#include "engine/audio/Resample.h"

#include <algorithm>
#include <cmath>

namespace cs {

namespace {

std::int16_t toSample(float v) {
    // Scaling by 32767 keeps +1 in range; -1 becomes -32767.
    return static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
}

// Linear interpolation between sample i and the next (wrapping or clamping).
float sampleAt(const std::vector<float>& mono, double position, bool wraps) {
    const std::size_t n = mono.size();
    const auto i = static_cast<std::size_t>(position);
    const auto t = static_cast<float>(position - std::floor(position));
    // With 4 samples, position 3.5 blends sample 3 with sample 0 when wrapping, and with itself
    // otherwise.
    const std::size_t j = i + 1 < n ? i + 1 : (wraps ? 0 : n - 1);
    return mono[i % n] + (mono[j] - mono[i % n]) * t;
}

}  // namespace

float clampPitch(float pitch) { return std::isfinite(pitch) ? std::clamp(pitch, kMinPitch, kMaxPitch) : 1.0f; }

std::vector<std::int16_t> toPcm16(const std::vector<float>& mono, int channels) {
    const auto c = static_cast<std::size_t>(std::max(1, channels));
    std::vector<std::int16_t> out(mono.size() * c);
    for (std::size_t i = 0; i < mono.size(); ++i) std::fill_n(out.begin() + static_cast<long>(i * c), c, toSample(mono[i]));
    return out;
}

std::vector<float> resample(const std::vector<float>& mono, double step) {
    // Written as a negation so that a NaN step is refused too.
    if (mono.empty() || !(step > 0)) return {};
    // Five samples at step 2 give ceil(2.5) = 3 outputs, read at 0, 2 and 4.
    const auto n = static_cast<std::size_t>(std::ceil(static_cast<double>(mono.size()) / step));
    std::vector<float> out(n);
    for (std::size_t k = 0; k < n; ++k)
        out[k] = sampleAt(mono, std::min(static_cast<double>(k) * step, static_cast<double>(mono.size() - 1)), false);
    return out;
}

double readLooped(const std::vector<float>& mono, double position, double step, std::int16_t* out, int frames,
                  int channels) {
    if (mono.empty()) {
        std::fill_n(out, static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels), std::int16_t{0});
        return 0.0;
    }
    const auto n = static_cast<double>(mono.size());
    position = std::fmod(std::max(0.0, position), n);
    for (int f = 0; f < frames; ++f) {
        const std::int16_t s = toSample(sampleAt(mono, position, true));
        for (int c = 0; c < channels; ++c) *out++ = s;
        position += step;
        while (position >= n) position -= n;
    }
    return position;
}

}  // namespace cs
