// Driving through the automation, freezing, and the world's clock.
#include <vector>

#include "engine/automation/Automation.h"
#include "physics/VehicleSupport.h"

namespace {

using namespace physics_test;
using nlohmann::json;

// Sends one command as a line of text and parses the reply, so the tests go through the server's
// own parsing. The quit flag is ignored.
json ask(cs::AutomationServer& server, const json& command) {
    bool quit = false;
    return json::parse(server.handleLine(command.dump(), quit));
}

// The car drives to the target on held inputs; returns its pose each frame.
std::vector<float> scriptedRun(int& framesToTarget) {
    // Every run builds a fresh engine, so nothing carries over from the first run to the second.
    auto engine = startScene("car");
    cs::AutomationServer server(*engine);
    EXPECT_TRUE(ask(server, {{"cmd", "drive"}, {"gas", 0.8}, {"steer", 0.1}})["ok"].get<bool>());
    std::vector<float> trace;
    framesToTarget = -1;
    const EventLog& target = logOf(*engine, "Target");
    // Runs 480 frames, eight seconds at 60 a second, whether or not the target is reached, so both
    // traces have the same length.
    for (int i = 0; i < 8 * 60; ++i) {
        // Inputs stay held between commands, so two are enough; the steering swaps sides after 150
        // frames, at 2.5 s.
        if (i == 150) ask(server, {{"cmd", "drive"}, {"gas", 0.5}, {"steer", -0.1}});
        engine->runFrame();
        const cs::SceneObject& car = object(*engine, "Car");
        // Four floats a frame give 1920 values in all.
        trace.insert(trace.end(), {car.position().x, car.position().y, car.position().z, car.rotation().w});
        // Keeps only the first entry into the target; -1 stands for never reached.
        if (framesToTarget < 0 && target.count("enter Body") > 0) framesToTarget = i;
    }
    return trace;
}

TEST(ScriptedDrive, ReachesTheTargetAndIsIdenticalOnASecondRun) {
    int first = 0, second = 0;
    const auto a = scriptedRun(first);
    const auto b = scriptedRun(second);
    EXPECT_GT(first, 0) << "the car never entered the target";
    EXPECT_EQ(first, second);
    ASSERT_EQ(a.size(), b.size());
    // The comparison is exact, with no tolerance, so even a difference in the last bit fails.
    EXPECT_TRUE(a == b) << "the same inputs must give the same trajectory, bit for bit";
}

TEST(VehicleCommands, ReportTheCarAndRefuseBadInput) {
    auto engine = startScene("car");
    cs::AutomationServer server(*engine);
    ask(server, {{"cmd", "drive"}, {"gas", 1}, {"gear", "reverse"}});
    // A second of reversing lets the car build up speed, which is reported as negative when it
    // moves backwards.
    ask(server, {{"cmd", "frames"}, {"n", 60}});
    const json v = ask(server, {{"cmd", "vehicle"}});
    EXPECT_EQ(v["path"], "Car");
    EXPECT_EQ(v["gear"], "reverse");
    EXPECT_LT(v["speedKmh"].get<double>(), -3.0);
    EXPECT_EQ(v["engineTorque"].get<double>(), 6000.0);
    struct Bad {
        json command;
        const char* mentions;
    };
    // Each command has a single bad field: gas above its range, brake below zero, text for a
    // number, and an unknown gear. The reply must quote that field's name.
    const std::vector<Bad> bad = {{{{"cmd", "drive"}, {"gas", 1.5}}, "\"gas\""},
                                  {{{"cmd", "drive"}, {"brake", -0.1}}, "\"brake\""},
                                  {{{"cmd", "drive"}, {"steer", "left"}}, "\"steer\""},
                                  {{{"cmd", "drive"}, {"gear", "sport"}}, "\"gear\""}};
    for (const Bad& b : bad) {
        const json answer = ask(server, b.command);
        EXPECT_FALSE(answer["ok"].get<bool>()) << b.command.dump();
        EXPECT_NE(answer.value("error", std::string()).find(b.mentions), std::string::npos) << answer.dump();
    }
    // With its only car inactive the scene has no vehicle to report, so the command must answer
    // with an error rather than old values.
    object(*engine, "Car").setActive(false);
    const json none = ask(server, {{"cmd", "vehicle"}});
    EXPECT_FALSE(none["ok"].get<bool>());
    EXPECT_NE(none.value("error", std::string()).find("Player"), std::string::npos);
}

class Freezing : public CarFixture {};

TEST_F(Freezing, KinematicStopsTheCarAtOnceAndReleasesIt) {
    carObject().setPosition({-100.0f, 0.0f, -100.0f});
    ASSERT_TRUE(reach(30.0f));
    cs::RigidBody& body = *carObject().get<cs::RigidBody>();
    body.setKinematic(true);
    // One frame runs before the position is noted, so the freeze has taken hold; from then on the
    // position must match exactly.
    engine->runFrame();
    const cs::Vec3 frozen = carObject().position();
    runSeconds(*engine, 1.0);
    EXPECT_EQ(carObject().position(), frozen);
    EXPECT_EQ(car->speedKmh(), 0.0f);
    // No input is given again after the release, so the car moves on only if the gas was kept
    // through the freeze.
    body.setKinematic(false);
    runSeconds(*engine, 2.0);
    EXPECT_GT(car->speedKmh(), 5.0f) << "released, the held gas drives it on";
    EXPECT_GT(carObject().position().z, frozen.z + 3.0f);
}

// The gas stays held throughout, so turning the gate into a trigger is the only change that lets
// the car on.
TEST_F(Freezing, SolidGateMadeATriggerLetsTheCarThrough) {
    cs::BoxCollider& gate = *object(*engine, "Gate").get<cs::BoxCollider>();
    drive(1.0f, 0.0f, 0.0f);
    runSeconds(*engine, 6.0);
    EXPECT_LT(carObject().position().z, 30.0f) << "the solid gate stops the car";
    // Comparing the whole list also proves that the contact is logged once, although the car keeps
    // pushing for seconds. Solid hits name the object, trigger events the collider's Body.
    EXPECT_EQ(logOf(*engine, "Gate").events, (std::vector<std::string>{"hit Car"}));
    gate.setTrigger(true);
    runSeconds(*engine, 4.0);
    EXPECT_GT(carObject().position().z, 36.0f);
    EXPECT_EQ(logOf(*engine, "Gate").events, (std::vector<std::string>{"hit Car", "enter Body", "exit Body"}));
}

TEST_F(Freezing, TimeScaleZeroFreezesTheWorld) {
    drive(1.0f, 0.0f, 0.0f);
    runSeconds(*engine, 1.0);
    // Frames still run at scale zero, but no simulated time passes, so the position must stay
    // exactly equal.
    engine->setTimeScale(0.0f);
    const cs::Vec3 at = carObject().position();
    runSeconds(*engine, 2.0);
    EXPECT_EQ(carObject().position(), at);
    engine->setTimeScale(1.0f);
    runSeconds(*engine, 0.5);
    EXPECT_NE(carObject().position(), at);
}

}  // namespace
