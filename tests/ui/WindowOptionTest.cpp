// The --window option: the size the UI lays out for, and a clear refusal of
// a size that is not one.
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/ChildProcess.h"

namespace {

// Starts the real game binary as a headless child process with a given window size, then judges it
// by its replies and exit code. Each launch removes the preferences file first, so no settings
// carry over from an earlier run.
std::vector<std::string> game(const std::string& window) {
    const std::string prefs = ::testing::TempDir() + "window_option.sqlite";
    std::remove(prefs.c_str());
    return {CURBSIDE_BINARY, "--headless", "--automate", "--prefs", prefs, "--assets",
            std::string(CURBSIDE_TEST_DATA) + "/automation", "--scene", "Main", "--window", window};
}

TEST(WindowOption, TheUiLaysOutForTheGivenSize) {
    cs::test::ChildProcess child(game("1024x768"));
    const auto answer = child.command({{"cmd", "tap"}, {"x", 1000}, {"y", 700}});
    EXPECT_EQ(answer["ok"], true) << answer.dump();
    // The reported screen is the real proof, as the tap point would also fit a 1280x720 window.
    EXPECT_EQ(answer["screen"], nlohmann::json::array({1024, 768}));
    child.command({{"cmd", "quit"}});
    EXPECT_EQ(child.wait(), 0);
}

TEST(WindowOption, ABadSizeIsRefusedWithExitCodeTwo) {
    for (const char* bad : {"1280", "0x0", "319x720", "1280x7681", "12a0x720", "1280x720x2", "-1280x720", ""}) {
        cs::test::ChildProcess child(game(bad));
        // With its input closed, the child has no further commands to wait for.
        child.closeInput();
        EXPECT_EQ(child.wait(), 2) << "'" << bad << "'";
    }
}

}  // namespace
