// The whole road through the real binary: splash, consent, main menu, Play,
// garage, next, level list, a parking level, home, main menu.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/TempDir.h"

namespace {

using nlohmann::json;

// Runs the binary on a fresh store in dir with the commands as its input.
std::vector<json> runBinary(const std::vector<json>& commands, const cs::test::TempDir& dir) {
    const auto input = dir / "road-in.jsonl";
    const auto prefs = dir / "road.db";
    {
        // The inner block closes the stream before the command starts, so the binary finds the
        // whole script on its input and not a part still held in a buffer.
        std::ofstream out(input);
        for (const json& c : commands) out << c.dump() << '\n';
    }
    const std::string cmd = std::string(CURBSIDE_BINARY) + " --headless --automate --prefs " + prefs.string() + " < " +
                            input.string() + " 2>/dev/null";
    std::vector<json> answers;
    FILE* pipe = ::popen(cmd.c_str(), "r");
    // A pipe that can't be opened gives an empty list. A missing binary still opens the pipe,
    // since the shell starts, and ends up as no answers too; the caller's size check catches both.
    if (!pipe) return answers;
    std::string line;
    char buffer[4096];
    // One read takes at most 4095 characters, so a long answer comes in pieces: one of 5000 needs
    // two reads, and only the piece ending in a newline completes it. A last line without a
    // newline is dropped.
    while (std::fgets(buffer, sizeof buffer, pipe)) {
        line += buffer;
        if (!line.empty() && line.back() == '\n') {
            // With exceptions off, a line that isn't JSON becomes a discarded value and still
            // takes its place in the list.
            answers.push_back(json::parse(line, nullptr, false));
            line.clear();
        }
    }
    ::pclose(pipe);
    return answers;
}

TEST(FrontEndRoad, SplashToALevelAndBackHome) {
    const cs::test::TempDir dir;
    // Answers are matched to commands by position, so adding or removing a command here shifts the
    // indexes checked below: a[3] answers the second "scene", a[12] the one after the level press.
    const std::vector<json> commands = {
        {{"cmd", "scene"}},
        {{"cmd", "press"}, {"path", "Canvas/PolicyPanel/Card/Accept"}},
        {{"cmd", "step"}, {"seconds", 5.2}},
        {{"cmd", "scene"}},
        {{"cmd", "press"}, {"path", "Canvas/MainPanel/Play"}},
        {{"cmd", "frames"}, {"n", 2}},
        {{"cmd", "scene"}},
        {{"cmd", "press"}, {"path", "Canvas/Next"}},
        {{"cmd", "frames"}, {"n", 2}},
        {{"cmd", "scene"}},
        {{"cmd", "press"}, {"path", "Canvas/ParkingList/Level1"}},
        {{"cmd", "step"}, {"seconds", 2.4}},
        {{"cmd", "scene"}},
        {{"cmd", "call"}, {"component", "GameManager"}, {"method", "home"}},
        {{"cmd", "step"}, {"seconds", 4.3}},
        {{"cmd", "scene"}},
        {{"cmd", "pref"}, {"key", "permission"}},
        {{"cmd", "pref"}, {"key", "CurrentLevel"}},
        {{"cmd", "quit"}},
    };
    const auto a = runBinary(commands, dir);
    // Must come first, as the checks below index up to a[17]; even "quit" has to answer.
    ASSERT_EQ(a.size(), commands.size()) << "the binary stopped early";
    // Covers everything up to the wait after the level press, and stops at the first failure
    // because each later scene depends on the press before it.
    for (std::size_t i = 0; i < 12; ++i) ASSERT_TRUE(a[i].value("ok", false)) << i << ": " << a[i].dump();
    EXPECT_EQ(a[0]["scene"], "Splash");
    EXPECT_EQ(a[3]["scene"], "MainMenu");
    EXPECT_EQ(a[6]["scene"], "carselection");
    EXPECT_EQ(a[9]["scene"], "LevelSelection");
    EXPECT_EQ(a[16]["value"], 1);
    EXPECT_EQ(a[17]["value"], 1);
    EXPECT_EQ(a[12]["scene"], "GamePlay") << "the parking level did not load";
    EXPECT_TRUE(a[13].value("ok", false)) << a[13].dump();
    EXPECT_EQ(a[15]["scene"], "MainMenu");
}

}  // namespace
