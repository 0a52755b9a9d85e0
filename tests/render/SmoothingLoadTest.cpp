// When the edge smoothing gives way to slow frames and when it comes back:
// weighed a window of frames at a time like the view's size, and held off
// for longer each time it gives way, so that it does not flicker on and off.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/window/SmoothingLoad.h"

namespace {

constexpr double kBudget = 0.014;
constexpr std::size_t kWindow = cs::ViewResolution::kWindow;

// Runs of frames: how many, and how long each took to draw in ms.
using Runs = std::vector<std::pair<std::size_t, double>>;

bool onAfter(cs::SmoothingLoad& load, const Runs& runs) {
    for (const auto& [count, ms] : runs)
        for (std::size_t i = 0; i < count; ++i) load.frameDrawn(ms / 1000.0);
    return load.on();
}

TEST(SmoothingLoad, GivesWayToSlowFramesAndComesBackWithRoomToSpare) {
    constexpr std::size_t hold = cs::SmoothingLoad::kFirstHold;
    struct Case {
        std::string what;
        Runs runs;
        bool on;
    };
    const std::vector<Case> cases = {
        {"within budget: stays on", {{kWindow * 5, 12.0}}, true},
        {"not yet a whole window over budget", {{kWindow - 1, 20.0}}, true},
        {"a window over budget: off", {{kWindow, 20.0}}, false},
        {"fast frames while held off do not bring it back", {{kWindow, 20.0}, {hold + kWindow - 1, 5.0}}, false},
        {"after the hold a window of fast frames does", {{kWindow, 20.0}, {hold + kWindow, 5.0}}, true},
        {"just under budget is not room enough", {{kWindow, 20.0}, {hold + kWindow * 4, 12.0}}, false},
    };
    for (const Case& c : cases) {
        cs::SmoothingLoad load(kBudget);
        EXPECT_EQ(onAfter(load, c.runs), c.on) << c.what;
    }
}

TEST(SmoothingLoad, EachTimeItGivesWayItIsHeldOffTwiceAsLongUpToALimit) {
    cs::SmoothingLoad load(kBudget);
    std::size_t hold = cs::SmoothingLoad::kFirstHold;
    for (int time = 0; time < 8; ++time) {
        SCOPED_TRACE(time);
        ASSERT_FALSE(onAfter(load, {{kWindow, 20.0}}));
        ASSERT_FALSE(onAfter(load, {{hold + kWindow - 1, 5.0}}));
        ASSERT_TRUE(onAfter(load, {{1, 5.0}}));
        hold = std::min(hold * 2, cs::SmoothingLoad::kLongestHold);
    }
    EXPECT_EQ(hold, cs::SmoothingLoad::kLongestHold);
}

TEST(SmoothingLoad, SaysWhenItChanged) {
    cs::SmoothingLoad load(kBudget);
    for (std::size_t i = 0; i + 1 < kWindow; ++i) EXPECT_FALSE(load.frameDrawn(0.020));
    EXPECT_TRUE(load.frameDrawn(0.020));
    EXPECT_FALSE(load.on());
}

}  // namespace
