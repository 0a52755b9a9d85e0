// The on-screen steering wheel driven by a finger through the UI: the turn
// follows the finger's bearing about the wheel's centre, stops at full lock,
// steers the driving controls, and springs back once let go.
#include <cmath>
#include <string>
#include <vector>

#include "engine/RegisterEngine.h"
#include "engine/vehicle/SteeringWheel.h"
#include "platform/Vehicle.h"
#include "support/QuietLog.h"
#include "ui/UiTestSupport.h"

namespace {

using cs::Vec2;

// Builds a small driving screen whose wheel has a known centre, so that tests can name touches by
// bearing. Angles are in degrees, positive clockwise, and full lock is 135 either way.
class SteeringWheelTest : public ui_test::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        engine->drivingControls().setControlType(cs::ControlType::SteeringWheel);
        auto& controlsObject = rect("Controls", {0, 0}, {1, 1}, {0, 0}, {0, 0});
        controls = static_cast<cs::MobileDrivingControls*>(controlsObject.addComponent("MobileDrivingControls"));
        // A 260-pixel wheel centred at (200, 520) on the 1280x720 screen.
        layout = &rect("Steering", {0, 0}, {0, 0}, {70, 70}, {330, 330}, &controlsObject);
        layout->add<cs::Image>();
        rim = &rect("Rim", {0, 0}, {1, 1}, {26, 26}, {-26, -26}, layout);
        rim->add<cs::Image>();
        // The mark's centre starts at (0, 102) from the middle of the wheel, since (80 + 124) / 2
        // = 102.
        mark = &rect("Mark", {0.5f, 0.5f}, {0.5f, 0.5f}, {-12, 80}, {12, 124}, layout);
        mark->add<cs::Image>();
        wheel = static_cast<cs::SteeringWheel*>(layout->addComponent("SteeringWheel"));
        ASSERT_NE(wheel, nullptr);
        wheel->controls = controls;
        wheel->wheel = rim;
        wheel->mark = mark;
        controls->steeringLayout = layout;
        engine->runFrame();
    }

public:
    // A point at a bearing (degrees clockwise from straight up) and distance
    // from the wheel's centre, in window pixels.
    static Vec2 around(float degrees, float distance = 100.0f) {
        // 57.29578 is the number of degrees in a radian. Window y grows downwards, hence the minus
        // on the cosine: bearing 0 gives (200, 420) and bearing 90 gives (300, 520).
        const float a = degrees / 57.29578f;
        return {200.0f + distance * std::sin(a), 520.0f - distance * std::cos(a)};
    }
    // A finger going down at the first bearing and through the others.
    void drag(int finger, const std::vector<float>& bearings) {
        // The list needs at least one bearing. A failed ASSERT leaves only this helper, and the
        // calling test runs on.
        ASSERT_EQ(ui->pointerDown(*engine, finger, around(bearings.front())), "Canvas/Controls/Steering");
        for (std::size_t i = 1; i < bearings.size(); ++i) ui->pointerMove(*engine, finger, around(bearings[i]));
    }

    cs::MobileDrivingControls* controls = nullptr;
    cs::SceneObject* layout = nullptr;
    cs::SceneObject* rim = nullptr;
    cs::SceneObject* mark = nullptr;
    cs::SteeringWheel* wheel = nullptr;
};

TEST_F(SteeringWheelTest, TheTurnFollowsTheFinger) {
    struct Case {
        const char* name;
        std::vector<float> bearings;
        float angle;
    };
    // The expected angle sums the changes of bearing since the touch, each taken the short way
    // round, and is held to the lock at every step. Across the bottom: 60 + 59 + 2 + 29 = 150,
    // stopped at 135. Coming back from 240 to 150 takes 90 off the 135 and leaves 45, so the
    // overshoot is not remembered.
    const std::vector<Case> cases = {
        {"a quarter turn to the right", {0, 45, 90}, 90},
        {"a quarter turn to the left", {0, -45, -90}, -90},
        {"grabbed at the side, the wheel does not jump", {90}, 0},
        {"across the bottom of the wheel the turn goes on", {60, 120, 179, -179, -150}, 135},
        {"past full lock it stops", {0, 90, 180, 240}, 135},
        {"back from beyond the stop it turns back at once", {0, 90, 180, 240, 150}, 45},
        {"full lock to the left", {0, -90, -180, -200}, -135},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs an untouched wheel. The framework makes its own SetUp() and TearDown()
        // calls around the loop, so both must bear repetition.
        SetUp();
        drag(1, c.bearings);
        EXPECT_NEAR(wheel->angle(), c.angle, 0.01f);
        // No frame has run since the drag, so the pointer events alone must have updated the
        // angle, the steering and the picture.
        EXPECT_NEAR(controls->wheelSteer, c.angle / 135.0f, 1e-4f);
        // Passing x before y to atan2 measures clockwise from straight up: an up vector turned to
        // (1, 0) reads as 90.
        const cs::Vec3 turn = rim->localRotation() * cs::Vec3(0, 1, 0);
        // The image turns clockwise on screen: its up tips towards +x.
        EXPECT_NEAR(std::atan2(turn.x, turn.y) * 57.29578f, c.angle, 0.05f);
        const cs::UiRect* m = mark->get<cs::UiRect>();
        // The anchors sit at the wheel's middle, so the mean of the offsets is the mark's position
        // about it: at 90 degrees (102, 0).
        const Vec2 markAt = (m->offsetMin + m->offsetMax) * 0.5f;
        EXPECT_NEAR(std::atan2(markAt.x, markAt.y) * 57.29578f, c.angle, 0.05f) << "the mark rides the rim";
        EXPECT_NEAR(glm::length(markAt), 102.0f, 0.01f);
        TearDown();
    }
}

TEST_F(SteeringWheelTest, LetGoItSpringsBackToTheCentre) {
    drag(1, {0, 45, 90});
    engine->runFrame();
    EXPECT_NEAR(wheel->angle(), 90.0f, 0.01f) << "held, the wheel stays where the finger put it";
    ui->pointerUp(*engine, 1, around(90));
    // One frame takes off 9 degrees, which is 540 / 60.
    engine->runFrame();
    EXPECT_NEAR(wheel->angle(), 81.0f, 0.01f) << "540 degrees a second";
    // The remaining 81 degrees need nine frames; the tenth shows that the wheel rests at exactly 0
    // and does not swing past.
    for (int i = 0; i < 10; ++i) engine->runFrame();
    EXPECT_EQ(wheel->angle(), 0.0f);
    EXPECT_EQ(controls->wheelSteer, 0.0f);
}

TEST_F(SteeringWheelTest, OneFingerTurnsTheWheel) {
    drag(1, {0, 60});
    ui->pointerDown(*engine, 2, around(0));
    ui->pointerMove(*engine, 2, around(-90));
    EXPECT_NEAR(wheel->angle(), 60.0f, 0.01f) << "a second finger on the wheel is ignored";
    // One pixel below the centre would read as bearing 180 and throw the wheel to full lock. The
    // move must not replace the last bearing either: the next one counts from 60 to 90, where
    // counting from 180 would give -30.
    ui->pointerMove(*engine, 1, {200.0f, 521.0f});
    EXPECT_NEAR(wheel->angle(), 60.0f, 0.01f) << "at the very centre the bearing is unknown";
    // 300 pixels out is well beyond the wheel's half width of 130.
    ui->pointerMove(*engine, 1, around(90, 300));
    EXPECT_NEAR(wheel->angle(), 90.0f, 0.01f) << "off the wheel the finger still turns it";
}

TEST_F(SteeringWheelTest, TheMouseDragsLikeAFinger) {
    const int mouse = cs::UiSystem::kMouseFinger;
    drag(mouse, {0, 30});
    EXPECT_NEAR(controls->wheelSteer, 30.0f / 135.0f, 1e-4f);
    ui->cancelPointers(*engine);
    EXPECT_FALSE(wheel->held()) << "focus lost lets go of the wheel";
}

TEST_F(SteeringWheelTest, TouchButtonsHideTheWheelAndCentreIt) {
    drag(1, {0, 90});
    engine->drivingControls().setControlType(cs::ControlType::TouchButtons);
    engine->runFrame();
    EXPECT_FALSE(layout->activeSelf());
    // Springing back would only have reached 81 after this single frame, so hiding the wheel has
    // to reset it outright.
    EXPECT_EQ(wheel->angle(), 0.0f);
    EXPECT_EQ(controls->wheelSteer, 0.0f);
    EXPECT_FALSE(wheel->held());
}

// The mission's driving display: its wheel steers the player car.
TEST(SteeringWheelScene, TheGamePlayWheelSteersThePlayerCar) {
    // Declared before the engine and so destroyed after it, which keeps the log quiet during
    // shutdown too.
    const cs::test::QuietLog quiet;
    cs::Engine engine{cs::EngineOptions{}};
    cs::installCoreSystems(engine);
    // The choices are stored before the scene loads, so that its start-up finds them.
    engine.prefs().setInt("CurrentLevel", 1);
    engine.prefs().setInt("vehicle", 0);
    engine.prefs().setInt("control", 1);  // the settings' steering-wheel choice
    ASSERT_EQ(engine.loadSceneNow("GamePlay"), "");
    while (engine.time() < 4.5) engine.runFrame();
    cs::SceneObject* steering = engine.find("DrivingUI/Controls/SteeringLayout");
    ASSERT_NE(steering, nullptr);
    ASSERT_TRUE(steering->activeInHierarchy()) << "the wheel shows for the steering-wheel control type";
    auto* ui = engine.system<cs::UiSystem>();
    // Brings the layout up to date before the wheel's rectangle is read; its z and w are width and
    // height.
    ui->layoutNow(engine);
    const cs::Vec4 r = steering->get<cs::UiRect>()->screenRect();
    const Vec2 c{r.x + r.z / 2, r.y + r.w / 2};
    // From 100 pixels above the centre to 100 pixels right of it is a quarter turn, so the car
    // should get 90 / 135, about 0.667.
    ASSERT_EQ(ui->pointerDown(engine, 1, c + Vec2(0, -100)), "DrivingUI/Controls/SteeringLayout");
    ui->pointerMove(engine, 1, c + Vec2(100, 0));
    // The steering reaches the car's input when a frame runs, not with the pointer event.
    engine.runFrame();
    cs::CarController* car = cs::findActivePlayerCar(engine);
    ASSERT_NE(car, nullptr);
    EXPECT_NEAR(car->input.steer, 90.0f / 135.0f, 1e-3f);
    ui->pointerUp(engine, 1, c + Vec2(100, 0));
    // At 9 degrees a frame, as in the spring test, ten frames would do; the others are spare.
    for (int i = 0; i < 20; ++i) engine.runFrame();
    EXPECT_EQ(car->input.steer, 0.0f);
}

}  // namespace
