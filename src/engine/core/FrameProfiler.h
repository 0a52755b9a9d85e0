#pragma once
// Per-phase times of a frame, for `--profile`: each phase is timed by a
// scoped timer that reads the clock only while profiling is on, so an
// ordinary run pays one branch per phase.
#include <array>
#include <chrono>
#include <cstdint>
#include <ostream>
#include <string_view>
#include <vector>

namespace cs {

enum class FramePhase : std::uint8_t {
    Input,
    Update,
    Sequences,
    Physics,
    LateUpdate,
    Audio,
    UiLayout,
    DrawPrepare,
    DrawView,
    DrawUi,
    Present,
    SceneChanges,
    Wait,  // the windowed frame cap's sleep, left out of the frame's time
    Count
};

class FrameProfiler {
public:
    using Clock = std::chrono::steady_clock;

    static std::string_view phaseName(FramePhase phase);

    // Reports every `reportEvery` frames (0: only when asked at the end).
    void enable(std::ostream& out, long reportEvery);
    bool enabled() const { return out_ != nullptr; }

    void add(FramePhase phase, Clock::duration spent) { current_[static_cast<std::size_t>(phase)] += spent; }
    void beginFrame();
    // Closes the frame: its phase sums join the samples, and a report is
    // written when the period is full.
    void endFrame();
    // Writes the median and p99 of each phase over the frames since the last
    // report, then starts again. Nothing when no frame was run.
    void report();

private:
    static constexpr std::size_t kPhases = static_cast<std::size_t>(FramePhase::Count);
    std::ostream* out_ = nullptr;
    long reportEvery_ = 0;
    std::array<Clock::duration, kPhases> current_{};
    std::array<std::vector<float>, kPhases> samples_;  // microseconds, one per frame
    std::vector<float> frames_;                       // the whole frame, microseconds
    Clock::time_point frameStart_{};
};

// Adds the time from its making to its end to one phase, when profiling.
class PhaseTimer {
public:
    PhaseTimer(FrameProfiler& profiler, FramePhase phase)
        : profiler_(profiler.enabled() ? &profiler : nullptr), phase_(phase) {
        if (profiler_) start_ = FrameProfiler::Clock::now();
    }
    ~PhaseTimer() {
        if (profiler_) profiler_->add(phase_, FrameProfiler::Clock::now() - start_);
    }
    PhaseTimer(const PhaseTimer&) = delete;
    PhaseTimer& operator=(const PhaseTimer&) = delete;

private:
    FrameProfiler* profiler_;
    FramePhase phase_;
    FrameProfiler::Clock::time_point start_{};
};

}  // namespace cs
