// The props as a player meets them in the parking levels: driven along the
// reference routes through the real physics, with the driving display's
// nitro, brake-assist and camera buttons pressed as a finger would.
#include <string>

#include "PropsFixture.h"
#include "game/modes/mission/GameManager.h"
#include "levels/RouteDriver.h"
#include "platform/Physics.h"
#include "platform/Ui.h"
#include "platform/Vehicle.h"

namespace props::test {
namespace {

// Plays whole levels in the engine and judges the props by what they leave behind: held pedals,
// time scale, shown objects, torque, drag and the saved completion flag. openLevel() sets the
// level number and car pointer that drive(), car() and levelPath() read, so it comes first.
// drive() then alternates driver and engine, and its callback gathers counts and times that are
// checked once the drive is over. The route test at the end opens another scene by hand and uses
// none of these helpers.
class InLevels : public PropsFixture {
protected:
    void SetUp() override {
        PropsFixture::SetUp();
        // This has to follow the base SetUp(), which starts an engine on the small props scenes;
        // in the other order that one would be left running.
        startEngine(cs::EngineOptions{});  // the game's own assets
    }
    // Opens a parking level and waits for the countdown to let the car go.
    void openLevel(int level, int vehicle = 0) {
        level_ = level;
        // Both choices are stored before the scene loads, since nothing else here tells it which
        // level and car to use.
        engine->prefs().setInt("CurrentLevel", level);
        engine->prefs().setInt("vehicle", vehicle);
        open("GamePlay");
        runFor(4.1);
        // The pointer belongs to the scene just loaded, so it must be taken again after any other
        // load.
        car_ = &at("GameData/Vehicles/Vehicle" + std::to_string(vehicle));
    }
    std::string levelPath(const std::string& rest) const {
        char root[40];
        // Level 3 gives "GameData/Levels/Level03/", 24 characters; even the longest int fits the
        // 40.
        std::snprintf(root, sizeof root, "GameData/Levels/Level%02d/", level_);
        return root + rest;
    }
    // Drives the reference route, calling watch() after every frame, until
    // the level is complete or watch() says stop.
    template <class Watch>
    void drive(Watch&& watch) {
        levels::test::RouteDriver driver(*engine, *car_, levels::test::loadRoute(level_));
        // The limit is 7200 frames, two minutes at 60 a second. Running out of frames is not
        // reported here, so each test checks the completion flag itself.
        for (int frame = 0; frame < 120 * 60 && engine->prefs().getInt("Lv" + std::to_string(level_)) != 1; ++frame) {
            // The driver acts before the frame runs, so watch() sees the result of this step's
            // input.
            driver.step();
            engine->runFrame();
            if (!watch()) return;
        }
    }
    cs::SceneObject& car() const { return *car_; }

private:
    int level_ = 1;
    // Null until openLevel() has run; car() and drive() dereference it unchecked.
    cs::SceneObject* car_ = nullptr;
};

TEST_F(InLevels, AStabiliserBeforeATurnBrakesTheCarOnceAndSquaresItUp) {
    openLevel(3);
    const auto& brakePedal = component<cs::HoldButton>("DrivingUI/Controls/Pedals/Brake");
    int heldFrames = 0;
    drive([&] {
        heldFrames += brakePedal.held ? 1 : 0;
        return true;
    });
    EXPECT_FALSE(component<cs::BoxCollider>(levelPath("Stabiliser01")).enabled()) << "it fired";
    // The count covers the whole drive at 60 frames a second, so a second firing would bring it to
    // about 120.
    EXPECT_NEAR(heldFrames, 60, 2) << "a second of braking, once";
    EXPECT_EQ(engine->prefs().getInt("Lv3"), 1) << "and the level is still completed";
}

TEST_F(InLevels, AnActionShotCutsToItsSideCameraInSlowMotion) {
    openLevel(1);
    double slowFrom = -1.0, slowUntil = -1.0;
    bool sideCameraSeen = false;
    drive([&] {
        const bool slow = engine->timeScale() == 0.5f;
        if (slow && slowFrom < 0) slowFrom = engine->time();
        // Needs slowFrom to be set, or the normal speed before the shot would pass for its end.
        // Only the first slow stretch is timed.
        if (!slow && slowFrom >= 0 && slowUntil < 0) slowUntil = engine->time();
        sideCameraSeen |= shown(levelPath("ActionShot01/SideCamera")) && shown("Panels/ActionWind");
        return true;
    });
    ASSERT_GE(slowFrom, 0.0) << "the car drove through the action shot";
    // If the slow motion never ended, slowUntil would still be -1 and the difference negative.
    EXPECT_NEAR(slowUntil - slowFrom, 2.0, 0.05);
    EXPECT_TRUE(sideCameraSeen);
    EXPECT_FALSE(shown(levelPath("ActionShot01/SideCamera")));
    EXPECT_EQ(engine->prefs().getInt("Lv1"), 1);
}

TEST_F(InLevels, TheRearMirrorShowsTheCarBehindAParallelSlot) {
    openLevel(12);
    const std::string car0 = "GameData/Vehicles/Vehicle0/";
    int rear = 0, front = 0;
    drive([&] {
        // Counting every frame catches a mirror that is shown for only part of the drive.
        rear += shown(car0 + "RearMirror") ? 1 : 0;
        front += shown(car0 + "FrontMirror") ? 1 : 0;
        return true;
    });
    EXPECT_GT(rear, 0) << "backing into the slot towards the parked car behind it";
    EXPECT_EQ(front, 0) << "the car ahead stays more than three metres off";
    EXPECT_EQ(engine->prefs().getInt("Lv12"), 1) << "sensing a parked car is no crash";
}

TEST_F(InLevels, TheDrivingDisplaysNitroBrakeAssistAndCameraButtons) {
    openLevel(1);
    cs::CarController& controller = *car().get<cs::CarController>();
    cs::SceneObject& nitro = at("DrivingUI/Nitro");
    // The press goes to each component on the button, so the test need not know which one handles
    // it.
    for (auto& c : nitro.components()) c->onPointerDown();
    frames(30);
    EXPECT_FLOAT_EQ(controller.engineTorque, 9000.0f);
    // Only the nitro was pressed, so it is the nitro that holds the gas pedal down.
    EXPECT_TRUE(component<cs::HoldButton>("DrivingUI/Controls/Pedals/Gas").held);
    for (auto& c : nitro.components()) c->onPointerUp();
    frames(30);
    EXPECT_FLOAT_EQ(controller.engineTorque, 6000.0f);

    for (auto& c : at("DrivingUI/BrakeAssist").components()) c->onPointerDown();
    // No frame runs in between: the drag changes within the press itself.
    EXPECT_FLOAT_EQ(car().get<cs::RigidBody>()->drag(), 1.0f);
    for (auto& c : at("DrivingUI/BrakeAssist").components()) c->onPointerUp();
    EXPECT_FLOAT_EQ(car().get<cs::RigidBody>()->drag(), 0.01f);

    ASSERT_TRUE(component<cs::Button>("DrivingUI/CameraButton").tap());
    EXPECT_TRUE(shown("TopDownCamera"));
    EXPECT_FALSE(shown("DriveCamera"));
    ASSERT_TRUE(component<cs::Button>("DrivingUI/CameraButton").tap());
    EXPECT_FALSE(shown("TopDownCamera"));
    EXPECT_TRUE(shown("DriveCamera"));
}

TEST_F(InLevels, OnARouteTheNitroDrivesTheRouteControllersCar) {
    engine->prefs().setInt("CurrentLevelP", 1);
    engine->prefs().setInt("vehicle", 2);
    open("GamePlayNewP");
    runFor(0.5);
    // The fixture sets this flag to false before each test, so true here comes from opening this
    // scene.
    ASSERT_TRUE(LevelController::Mode2);
    cs::CarController& controller = *at("GameData/Vehicles/Vehicle2").get<cs::CarController>();
    for (auto& c : at("DrivingUI/Nitro").components()) c->onPointerDown();
    frames(30);
    EXPECT_FLOAT_EQ(controller.engineTorque, 9000.0f);
    for (auto& c : at("DrivingUI/Nitro").components()) c->onPointerUp();
    for (auto& c : at("DrivingUI/BrakeAssist").components()) c->onPointerDown();
    EXPECT_FLOAT_EQ(at("GameData/Vehicles/Vehicle2").get<cs::RigidBody>()->drag(), 1.0f);
    EXPECT_FLOAT_EQ(at("GameData/Vehicles/Vehicle0").get<cs::RigidBody>()->drag(), 0.01f) << "only the chosen car";
}

}  // namespace
}  // namespace props::test
