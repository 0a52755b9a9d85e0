// Settings from the environment: typed reading, refusal of bad values with a
// message naming the setting, the --help listing and a profiled run.
#include <stdio.h>
#include <sys/wait.h>

#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/FrameProfiler.h"
#include "engine/core/Settings.h"
#include "support/QuietLog.h"
#include "support/ScopedEnv.h"

using cs::test::QuietLog;
using cs::test::ScopedEnv;

namespace {

// An unset flag and a refused one both have no value; the refused field tells them apart, as only
// a refusal logs a message.
struct FlagCase {
    const char* text;
    std::optional<bool> value;
    bool refused;
};

TEST(Settings, FlagsTakeZeroOrOneAndRefuseTheRest) {
    // A null text leaves the variable unset, and an empty one counts the same. Words such as
    // "true" and "OFF" are understood, but the whole text must match: "1 " with its trailing space
    // is refused.
    const FlagCase cases[] = {
        {nullptr, std::nullopt, false}, {"", std::nullopt, false}, {"1", true, false},      {"0", false, false},
        {"true", true, false},          {"OFF", false, false},     {"2", std::nullopt, true}, {"maybe", std::nullopt, true},
        {"1 ", std::nullopt, true},
    };
    for (const FlagCase& c : cases) {
        QuietLog quiet;
        ScopedEnv env("CURBSIDE_EDGE_SMOOTHING", c.text);
        EXPECT_EQ(cs::settings::edgeSmoothing.given(), c.value) << (c.text ? c.text : "unset");
        EXPECT_EQ(QuietLog::logged("setting CURBSIDE_EDGE_SMOOTHING: '"), c.refused) << (c.text ? c.text : "unset");
    }
}

// Has no refused field, because every row without a value is a refusal. The text must not be null,
// as the expected message is put together from it.
struct NumberCase {
    const char* text;
    std::optional<float> value;
};

TEST(Settings, NumbersOutsideTheirRangeOrNotNumbersAreRefusedWithTheirName) {
    // Both ends of the range belong to it: 0.25 and 1 are taken, 0.1 and 7 are not. A number
    // followed by other characters or led by a space is refused whole, not read as far as it goes.
    const NumberCase cases[] = {
        {"0.5", 0.5f}, {"1", 1.0f},           {"0.25", 0.25f},       {"abc", std::nullopt}, {"7", std::nullopt},
        {"0.1", std::nullopt}, {"-0.5", std::nullopt}, {"nan", std::nullopt}, {"inf", std::nullopt},
        {"0.5x", std::nullopt}, {" 0.5", std::nullopt},
    };
    for (const NumberCase& c : cases) {
        QuietLog quiet;
        ScopedEnv env("CURBSIDE_RENDER_SCALE", c.text);
        EXPECT_EQ(cs::settings::renderScale.given(), c.value) << c.text;
        const bool refused = !c.value;
        EXPECT_EQ(QuietLog::logged("setting CURBSIDE_RENDER_SCALE: '" + std::string(c.text) + "' is not a number from 0.25 to 1"),
                  refused)
            << c.text;
    }
}

TEST(Settings, TextIsPassedOnAndEmptyCountsAsUnset) {
    ScopedEnv env("XDG_DATA_HOME", "/data/xdg");
    EXPECT_EQ(cs::settings::dataHome.given(), "/data/xdg");
    env.set("");
    EXPECT_EQ(cs::settings::dataHome.given(), std::nullopt);
    env.set(nullptr);
    EXPECT_EQ(cs::settings::dataHome.given(), std::nullopt);
}

// The whole standard output of a command and its exit code.
std::pair<std::string, int> run(const std::string& command) {
    std::string out;
    // The command goes through the shell, which is what makes the redirections in the tests below
    // work.
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {"", -1};
    char buffer[4096];
    while (const size_t n = fread(buffer, 1, sizeof(buffer), pipe)) out.append(buffer, n);
    // Called only after the pipe has been read to its end, since it waits for the process, and a
    // process with a full pipe would be waiting for its reader. A run ended by a signal has no
    // exit code and gives -1.
    const int status = pclose(pipe);
    return {out, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

TEST(Settings, HelpListsEveryOptionAndEverySettingWithItsDefaultAndExitsZero) {
    const auto [out, code] = run(std::string(CURBSIDE_BINARY) + " --help 2>/dev/null");
    EXPECT_EQ(code, 0);
    for (const char* option : {"--headless", "--automate", "--prefs FILE", "--scene NAME", "--level N", "--vehicle V",
                               "--frames N", "--assets DIR", "--window WxH", "--profile [N]"})
        EXPECT_NE(out.find(option), std::string::npos) << option;
    for (const cs::SettingInfo* s : cs::settings::all) {
        // The description and the default are searched for from the name onwards, so text printed
        // before it cannot stand in for them.
        const auto at = out.find(s->name);
        ASSERT_NE(at, std::string::npos) << s->name;
        EXPECT_NE(out.find(s->description, at), std::string::npos) << s->name;
        EXPECT_NE(out.find(std::string("default: ") + s->defaultText, at), std::string::npos) << s->name;
    }
}

TEST(Settings, ProfiledHeadlessRunReportsEveryPhaseOfTheFrame) {
    const std::string prefs = (std::filesystem::temp_directory_path() / "curbside_profile_prefs.sqlite").string();
    std::filesystem::remove(prefs);
    // The order of the redirections matters: standard error goes to the pipe first, then standard
    // output is dropped. The report is thus read from standard error; the other way round both
    // would be lost.
    const auto [out, code] = run(std::string(CURBSIDE_BINARY) + " --headless --prefs " + prefs +
                                 " --scene GamePlay --level 1 --profile --frames 120 2>&1 >/dev/null");
    std::filesystem::remove(prefs);
    EXPECT_EQ(code, 0) << out;
    EXPECT_NE(out.find("profile: 120 frames"), std::string::npos) << out;
    // Runs up to Count, so a phase added to the enum is expected in the report without a change
    // here.
    for (int i = 0; i < static_cast<int>(cs::FramePhase::Count); ++i) {
        const std::string name(cs::FrameProfiler::phaseName(static_cast<cs::FramePhase>(i)));
        // The line break and indent before the name and the space after it tie the match to a row
        // of its own, so a phase whose name begins another's is not mistaken for it.
        EXPECT_NE(out.find("\n  " + name + " "), std::string::npos) << name << " missing from:\n" << out;
    }
    EXPECT_NE(out.find("\n  frame "), std::string::npos) << out;
}

TEST(Settings, ProfileRefusesAPeriodBelowOneFrame) {
    const auto [out, code] = run(std::string(CURBSIDE_BINARY) + " --headless --profile 0 --frames 1 2>&1");
    // A bad option ends the run with code 2. Both streams are read together, so the message is
    // found on either.
    EXPECT_EQ(code, 2);
    EXPECT_NE(out.find("--profile N wants a number of frames of at least 1"), std::string::npos) << out;
}

}  // namespace
