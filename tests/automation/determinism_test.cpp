// Two separate headless runs of the same drive end in the same place, to the
// last bit: what a replay, a test or a bug report relies on.
#include <filesystem>

#include <gtest/gtest.h>

#include "support/ChildProcess.h"

using nlohmann::json;

namespace {

// Deletes the preferences first, so that nothing saved by an earlier run can steer this one. The
// answer about the car comes back with the vehicle's answer nested under "vehicle".
json driveAndReport(const std::string& prefsFile) {
    std::filesystem::remove(prefsFile);
    cs::test::ChildProcess game({CURBSIDE_BINARY, "--headless", "--automate", "--prefs", prefsFile, "--assets",
                                 std::string(CURBSIDE_TEST_DATA) + "/automation", "--scene", "Drive"});
    const std::vector<json> script = {
        {{"cmd", "drive"}, {"gas", 1.0}, {"brake", 0.0}, {"steer", 0.0}},
        {{"cmd", "step"}, {"seconds", 2.0}},
        {{"cmd", "drive"}, {"gas", 0.6}, {"brake", 0.0}, {"steer", 0.7}},
        {{"cmd", "step"}, {"seconds", 1.5}},
        {{"cmd", "drive"}, {"gas", 0.0}, {"brake", 1.0}, {"steer", -0.3}},
        {{"cmd", "step"}, {"seconds", 1.0}},
    };
    // The commands go one at a time, each answered before the next is sent. The three steps add up
    // to 4.5 simulated seconds, with the controls changed between them.
    for (const json& c : script) EXPECT_EQ(game.command(c)["ok"], true) << c.dump();
    json report = game.command({{"cmd", "object"}, {"path", "Car"}});
    report["vehicle"] = game.command({{"cmd", "vehicle"}});
    game.command({{"cmd", "quit"}});
    return report;
}

TEST(Determinism, TheSameDriveInTwoProcessesEndsInTheSamePlace) {
    const std::string prefs = (std::filesystem::temp_directory_path() / "curbside-determinism.sqlite").string();
    // The runs follow one another, so both can use the same preferences path.
    const json first = driveAndReport(prefs);
    const json second = driveAndReport(prefs);
    std::filesystem::remove(prefs);
    ASSERT_EQ(first["ok"], true);
    // Compares the printed numbers: the JSON library writes a double with enough digits to read it
    // back exactly, so equal text means equal values, with no tolerance.
    EXPECT_EQ(first["position"].dump(), second["position"].dump());
    EXPECT_EQ(first["rotation"].dump(), second["rotation"].dump());
    EXPECT_EQ(first["vehicle"]["speedKmh"].dump(), second["vehicle"]["speedKmh"].dump());
    // The drive really went somewhere.
    EXPECT_GT(std::abs(first["position"][2].get<double>()), 5.0);
}

}  // namespace
