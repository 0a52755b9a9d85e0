/*
 * Collects one time sample per phase and per frame while profiling is on, and prints their median
 * and p99. Between beginFrame and endFrame the timers add into one running sum per phase; endFrame
 * turns those sums into samples, and report summarises the samples and empties them. Without a
 * stream from enable, these steps return at once.
 */
#include "engine/core/FrameProfiler.h"

#include <algorithm>
#include <cmath>
#include <iomanip>

namespace cs {

namespace {

// Indexed by FramePhase, so the order must follow the enum; the assertion below catches a wrong
// count, not two names swapped.
constexpr std::string_view kPhaseNames[] = {
    "input",        "update",    "sequences", "physics", "late-update",   "audio",
    "ui-layout",    "draw-prep", "draw-view", "draw-ui", "present",       "scene-changes", "wait",
};
static_assert(std::size(kPhaseNames) == static_cast<std::size_t>(FramePhase::Count));

// The value below which `share` of the sorted samples lie (nearest rank).
float quantile(std::vector<float>& samples, double share) {
    if (samples.empty()) return 0.0f;
    const auto rank = static_cast<std::size_t>(std::ceil(share * static_cast<double>(samples.size())));
    // Ranks count from 1: with 10 samples the median has rank 5 and index 4, and p99 has ceil(9.9)
    // = 10 and index 9, the largest. The clamp keeps a rank of 0 from wrapping below zero.
    const std::size_t index = std::clamp<std::size_t>(rank, 1, samples.size()) - 1;
    std::nth_element(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(index), samples.end());
    return samples[index];
}

float microseconds(FrameProfiler::Clock::duration d) {
    return std::chrono::duration<float, std::micro>(d).count();
}

}  // namespace

std::string_view FrameProfiler::phaseName(FramePhase phase) { return kPhaseNames[static_cast<std::size_t>(phase)]; }

void FrameProfiler::enable(std::ostream& out, long reportEvery) {
    out_ = &out;
    reportEvery_ = std::max(0L, reportEvery);
}

void FrameProfiler::beginFrame() {
    if (!enabled()) return;
    current_.fill(Clock::duration::zero());
    frameStart_ = Clock::now();
}

void FrameProfiler::endFrame() {
    if (!enabled()) return;
    for (std::size_t i = 0; i < kPhases; ++i) samples_[i].push_back(microseconds(current_[i]));
    // The cap's sleep is taken out: a 16 ms frame that waited 10 ms is stored as 6000.
    frames_.push_back(microseconds(Clock::now() - frameStart_ - current_[static_cast<std::size_t>(FramePhase::Wait)]));
    if (reportEvery_ > 0 && static_cast<long>(frames_.size()) >= reportEvery_) report();
}

void FrameProfiler::report() {
    if (!enabled() || frames_.empty()) return;
    std::ostream& out = *out_;
    out << "profile: " << frames_.size() << " frames, microseconds (median / p99)\n";
    auto line = [&out](std::string_view name, std::vector<float>& samples) {
        const float median = quantile(samples, 0.5), p99 = quantile(samples, 0.99);
        // Left alignment would stick to the stream, so it is set back to right for the number
        // columns.
        out << "  " << std::left << std::setw(14) << name << std::right << std::fixed << std::setprecision(1)
            << std::setw(10) << median << std::setw(10) << p99 << '\n';
    };
    for (std::size_t i = 0; i < kPhases; ++i) line(kPhaseNames[i], samples_[i]);
    line("frame", frames_);
    out.flush();
    for (auto& s : samples_) s.clear();
    frames_.clear();
}

}  // namespace cs
