#pragma once
// Chooses the size the 3D view is drawn at, as a fraction of the window's,
// from how long recent frames took to draw: a frame that runs over its
// budget is better a little blurrier than late. Used where drawing is slow
// (software rasterisers); frames that kept the last view do not count.
#include <array>
#include <cstddef>

namespace cs {

class ViewResolution {
public:
    static constexpr std::size_t kWindow = 20;  // frames weighed before each change
    static constexpr float kStep = 0.0625f;

    // Starts at the highest scale; budget and times in seconds.
    ViewResolution(float highest, float lowest, double budget);
    float scale() const { return scale_; }
    // The time one frame that drew the 3D view took; true when the scale
    // changed (after each window of frames, by one step at most).
    bool frameDrawn(double seconds);

private:
    float highest_, lowest_, scale_;
    double budget_;
    std::array<double, kWindow> recent_{};
    std::size_t count_ = 0;
};

}  // namespace cs
