// The automation protocol, end to end through the real game binary.
#include <filesystem>

#include <gtest/gtest.h>

#include "support/ChildProcess.h"
#include "support/TempDir.h"

using nlohmann::json;

namespace {

// Gives a test its own folder and preferences file. Every process that start() launches within one
// test uses that same file, which is how the restart test finds what its first process saved.
class ProtocolTest : public ::testing::Test {
protected:
    void SetUp() override { prefsFile = (dir / "prefs.sqlite").string(); }
    std::unique_ptr<cs::test::ChildProcess> start(const std::string& scene = "Main") {
        return std::make_unique<cs::test::ChildProcess>(std::vector<std::string>{
            CURBSIDE_BINARY, "--headless", "--automate", "--prefs", prefsFile, "--assets",
            std::string(CURBSIDE_TEST_DATA) + "/automation", "--scene", scene});
    }
    cs::test::TempDir dir;
    std::string prefsFile;
};

TEST_F(ProtocolTest, StartsOnTheSceneWithNoFrameRun) {
    auto game = start();
    const json a = game->command({{"cmd", "scene"}});
    EXPECT_EQ(a["ok"], true);
    EXPECT_EQ(a["scene"], "Main");
    // The scene is loaded, but no frame runs until a command asks for one. The refusal tests below
    // rely on this when they expect frame 0 at their end.
    EXPECT_EQ(a["frame"], 0);
    EXPECT_EQ(a["timeScale"], 1.0);
}

TEST_F(ProtocolTest, FramesAndStepAdvanceTime) {
    auto game = start();
    EXPECT_EQ(game->command({{"cmd", "frames"}, {"n", 3}})["frame"], 3);
    const json a = game->command({{"cmd", "step"}, {"seconds", 1.0}});
    // One second at 60 frames a second is 60 frames on top of the 3 already run. The clock is one
    // frame behind the count: 63 frames span 62 intervals, so it reads 62/60 s.
    EXPECT_EQ(a["frame"], 63);
    EXPECT_NEAR(a["time"].get<double>(), 62.0 / 60.0, 1e-9);
}

TEST_F(ProtocolTest, ObjectsFindsAndFields) {
    auto game = start();
    const json ui = game->command({{"cmd", "object"}, {"path", "Ui"}});
    EXPECT_EQ(ui["children"], json::array({"Title", "Locked", "Reverse"}));
    EXPECT_EQ(ui["activeInHierarchy"], true);
    EXPECT_EQ(game->command({{"cmd", "object"}, {"path", "Ui/Title"}})["text"], "Curbside");
    EXPECT_EQ(game->command({{"cmd", "object"}, {"path", "Ui/Locked"}})["interactable"], false);
    const json car = game->command({{"cmd", "object"}, {"path", "Car"}});
    EXPECT_EQ(car["position"], json::array({1.0, 0.0, 2.0}));
    // The identity rotation, with w as the last of the four numbers.
    EXPECT_EQ(car["rotation"], json::array({0.0, 0.0, 0.0, 1.0}));
    EXPECT_EQ(game->command({{"cmd", "find"}, {"tag", "Player"}})["paths"], json::array({"Car"}));
    // Tags are matched by exact case, and a search without a match gives an empty list.
    EXPECT_EQ(game->command({{"cmd", "find"}, {"tag", "player"}})["paths"], json::array());
    EXPECT_EQ(game->command({{"cmd", "field"}, {"component", "CarController"}, {"name", "engineTorque"}})["value"], 5000.0);
    const json missing = game->command({{"cmd", "object"}, {"path", "Ui/Nope"}});
    EXPECT_EQ(missing["ok"], false);
    // The message repeats the path that was asked for, so a script's author can see which lookup
    // failed.
    EXPECT_NE(missing["error"].get<std::string>().find("Ui/Nope"), std::string::npos);
}

TEST_F(ProtocolTest, PressHonoursInteractable) {
    auto game = start();
    game->command({{"cmd", "frames"}, {"n", 1}});
    const json locked = game->command({{"cmd", "press"}, {"path", "Ui/Locked"}});
    EXPECT_EQ(locked["ok"], false);
    EXPECT_NE(locked["error"].get<std::string>().find("not interactable"), std::string::npos);
    EXPECT_EQ(game->command({{"cmd", "press"}, {"path", "Ui/Reverse"}})["ok"], true);
    // Ui/Title exists, as its text was readable in the test above, yet it cannot be pressed:
    // finding the object is not enough for a press to succeed.
    EXPECT_EQ(game->command({{"cmd", "press"}, {"path", "Ui/Title"}})["ok"], false);
    EXPECT_EQ(game->command({{"cmd", "call"}, {"component", "CarController"}, {"method", "gearUp"}})["ok"], true);
    EXPECT_EQ(game->command({{"cmd", "call"}, {"component", "CarController"}, {"method", "fly"}})["ok"], false);
}

TEST_F(ProtocolTest, PreferencesAreTypedAndSurviveARestart) {
    {
        // The inner scope keeps the two processes apart. The first is told to quit and waited for
        // before the second opens the same preferences file, so the values read later must come
        // from disk.
        auto game = start();
        EXPECT_EQ(game->command({{"cmd", "pref"}, {"key", "Total_Cash"}})["type"], "absent");
        EXPECT_EQ(game->command({{"cmd", "setpref"}, {"key", "Total_Cash"}, {"type", "int"}, {"value", 2500}})["ok"], true);
        EXPECT_EQ(game->command({{"cmd", "setpref"}, {"key", "music"}, {"type", "float"}, {"value", 1.0}})["ok"], true);
        // A fraction for an int is refused, not cut down to 1, and a type name outside the known
        // ones is refused as well.
        EXPECT_EQ(game->command({{"cmd", "setpref"}, {"key", "x"}, {"type", "int"}, {"value", 1.5}})["ok"], false);
        EXPECT_EQ(game->command({{"cmd", "setpref"}, {"key", "x"}, {"type", "blob"}, {"value", 1}})["ok"], false);
        game->command({{"cmd", "quit"}});
        EXPECT_EQ(game->wait(), 0);
    }
    auto game = start();
    const json cash = game->command({{"cmd", "pref"}, {"key", "Total_Cash"}});
    EXPECT_EQ(cash["type"], "int");
    EXPECT_EQ(cash["value"], 2500);
    // The stored type is the one given to setpref: the whole number 1.0 comes back as a float, not
    // as an int.
    EXPECT_EQ(game->command({{"cmd", "pref"}, {"key", "music"}})["type"], "float");
}

TEST_F(ProtocolTest, BadScenesAndBadLinesFailWithAMessage) {
    auto game = start();
    const json unknown = game->command({{"cmd", "load"}, {"scene", "Nowhere"}});
    EXPECT_EQ(unknown["ok"], false);
    EXPECT_NE(unknown["error"].get<std::string>().find("Nowhere"), std::string::npos);
    const json broken = game->command({{"cmd", "load"}, {"scene", "Broken"}});
    EXPECT_EQ(broken["ok"], false);
    const std::string error = broken["error"].get<std::string>();
    // The message must lead to the mistake: the scene file, the object inside it and the key that
    // was not understood.
    EXPECT_NE(error.find("assets/scenes/Broken.json"), std::string::npos) << error;
    EXPECT_NE(error.find("Ui/Title"), std::string::npos) << error;
    EXPECT_NE(error.find("'txt'"), std::string::npos) << error;
    // Neither failed load has replaced the running scene.
    EXPECT_EQ(game->command({{"cmd", "scene"}})["scene"], "Main");

    // Sent through request() as a raw line, since command() takes a JSON value and could not carry
    // broken JSON. The commands after it show that the process goes on answering.
    EXPECT_EQ(json::parse(game->request("{not json"))["ok"], false);
    EXPECT_EQ(game->command({{"cmd", "teleport"}})["ok"], false);
    EXPECT_EQ(game->command({{"nocmd", 1}})["ok"], false);
    const json log = game->command({{"cmd", "log"}});
    EXPECT_EQ(log["ok"], true);
    EXPECT_FALSE(log["lines"].empty());
}

// One row of the table below. The label becomes part of the test's name, so it must be unique and
// made of letters, digits and underscores.
struct Refusal {
    const char* label;
    const char* command;  // one line of the protocol
    const char* says;     // part of the error
};

// Takes the fixture over from ProtocolTest, so each row runs with its own game process and
// preferences file, and no row can disturb another.
class RefusalTest : public ProtocolTest, public ::testing::WithParamInterface<Refusal> {};

// Out-of-range input gets a message saying what is wrong and changes
// nothing: the car stays put, the key keeps its value, time stands still.
TEST_P(RefusalTest, IsAnErrorThatChangesNothing) {
    auto game = start();
    // Puts a known value under the key that the setpref rows aim at. Had one of them been stored,
    // even cut down to fit, the check for 7 below would show it.
    game->command({{"cmd", "setpref"}, {"key", "Total_Cash"}, {"type", "int"}, {"value", 7}});
    const json before = game->command({{"cmd", "object"}, {"path", "Car"}});
    const json answer = json::parse(game->request(GetParam().command));
    EXPECT_EQ(answer["ok"], false) << answer.dump();
    // Reads with a default, so an answer without an "error" entry counts as a mismatch and is
    // printed, where indexing a const object by a missing key is not allowed.
    EXPECT_NE(answer.value("error", std::string()).find(GetParam().says), std::string::npos) << answer.dump();
    const json after = game->command({{"cmd", "object"}, {"path", "Car"}});
    EXPECT_EQ(after["position"], before["position"]);
    EXPECT_EQ(after["rotation"], before["rotation"]);
    EXPECT_EQ(game->command({{"cmd", "pref"}, {"key", "Total_Cash"}})["value"], 7);
    EXPECT_EQ(game->command({{"cmd", "scene"}})["frame"], 0);
}

// The numbers sit where a careless conversion would go unnoticed. 2147483648 is one more than a
// 32-bit int holds; 4294967296 cut to 32 bits would be 0; 18446744073709551615 read as a signed
// 64-bit number would be -1; 1e39 is beyond the largest float, about 3.4e38. The row with a good
// position and an all-zero rotation demands that both are checked before either is applied.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusalTest,
    ::testing::Values(
        Refusal{"framesBeyondTheLongestStep", R"({"cmd":"frames","n":1000000000000})", "frames"},
        Refusal{"framesNegative", R"({"cmd":"frames","n":-1})", "frames"},
        Refusal{"framesHugeUnsigned", R"({"cmd":"frames","n":18446744073709551615})", "frames"},
        Refusal{"setprefBeyondUnsigned64", R"({"cmd":"setpref","key":"Total_Cash","type":"int","value":18446744073709551615})",
                "32-bit range"},
        Refusal{"setprefBeyond32Bits", R"({"cmd":"setpref","key":"Total_Cash","type":"int","value":2147483648})", "32-bit range"},
        Refusal{"setprefFloatBeyondFloat", R"({"cmd":"setpref","key":"Total_Cash","type":"float","value":1e39})", "32-bit float"},
        Refusal{"moveFarAway", R"({"cmd":"move","path":"Car","position":[1e39,0,0]})", "within"},
        Refusal{"moveAbsurd", R"({"cmd":"move","path":"Car","position":[0,2e5,0]})", "within"},
        Refusal{"moveNotNumbers", R"({"cmd":"move","path":"Car","position":[0,"up",0]})", "position"},
        Refusal{"moveBadRotationKeepsPosition", R"({"cmd":"move","path":"Car","position":[5,0,5],"rotation":[0,0,0,0]})",
                "rotation"},
        Refusal{"callArgBeyond32Bits", R"({"cmd":"call","component":"CarController","method":"gearUp","arg":4294967296})",
                "32-bit range"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(ProtocolTest, FieldIndexErrorsSayWhatIsWrong) {
    // Started without the test's asset folder, unlike start(), because this test needs the
    // GamePlay scene and its GameManager.
    auto game = std::make_unique<cs::test::ChildProcess>(std::vector<std::string>{
        CURBSIDE_BINARY, "--headless", "--automate", "--prefs", prefsFile, "--scene", "GamePlay", "--level", "1"});
    game->command({{"cmd", "frames"}, {"n", 1}});
    auto field = [&](const std::string& name) {
        return game->command({{"cmd", "field"}, {"component", "GameManager"}, {"name", name}});
    };
    // A valid index has to work first; otherwise the refusals below could come from a wrong
    // component or field name.
    EXPECT_EQ(field("Allevels[0]")["ok"], true) << field("Allevels[0]").dump();
    // Each row fails at a different stage: a number too long for 64 bits, a readable number beyond
    // the array, a negative one, and an index on a field that is not an array.
    const struct {
        const char* name;
        const char* says;
    } cases[] = {{"Allevels[99999999999999999999]", "too large"},
                 {"Allevels[99999]", "past the end"},
                 {"Allevels[-1]", "whole number"},
                 {"totalchances[0]", "not an array"}};
    for (const auto& c : cases) {
        const json a = field(c.name);
        EXPECT_EQ(a["ok"], false) << c.name;
        EXPECT_NE(a.value("error", std::string()).find(c.says), std::string::npos) << c.name << ": " << a.dump();
    }
}

TEST_F(ProtocolTest, QuitAnswersThenExits) {
    auto game = start();
    // The answer has to arrive before the process ends, so a script can tell an orderly quit from
    // a crash; the exit code then confirms it.
    EXPECT_EQ(game->command({{"cmd", "quit"}})["ok"], true);
    EXPECT_EQ(game->wait(), 0);
}

}  // namespace
