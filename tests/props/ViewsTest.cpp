// The camera button, the look-at helpers, the action shot and the mirrors.
#include "PropsFixture.h"
#include "game/props/ActionCamSideScript.h"
#include "game/props/camerascript.h"
#include "game/props/frontmirrorscript.h"
#include "game/props/mirroractivatorscript.h"
#include "platform/Audio.h"
#include "platform/Physics.h"

namespace props::test {
namespace {

// Drives the view-changing props by calling their button and trigger methods directly, then looks
// at which objects are shown and at the time scale. Checks made straight after a call show what
// the call does at once; those after some frames show what follows with time. Only the last test
// leaves the triggering to the physics. The waits count game time, so during the slow motion they
// take twice as many frames.
class Views : public PropsFixture {
protected:
    void SetUp() override {
        PropsFixture::SetUp();
        open("Views");
    }
    // Which of the three cameras under root are shown, as "010".
    std::string cameras(const std::string& root) {
        std::string out;
        for (int k = 0; k < 3; ++k) out += shown(root + "/Cam" + std::to_string(k)) ? '1' : '0';
        return out;
    }
    void press(const std::string& root) { component<camerascript>(root).camerabtn(); }
    ActionCamSideScript& shot() { return component<ActionCamSideScript>("ActionShot"); }
    bool sideView() { return shown("SideCam") && shown("Wind") && !shown("DriveCam"); }
    // Not the plain opposite of sideView(): a half-finished switch satisfies neither, so it fails
    // whichever one a test expects.
    bool driveView() { return !shown("SideCam") && !shown("Wind") && shown("DriveCam"); }
};

TEST_F(Views, TheCameraButtonAlternatesTheFirstTwoCamerasOfAnyList) {
    EXPECT_EQ(cameras("Three"), "100");
    press("Three");
    EXPECT_EQ(cameras("Three"), "010");
    press("Three");
    EXPECT_EQ(cameras("Three"), "100") << "the third is never reached";
    press("Three");
    EXPECT_EQ(cameras("Three"), "010");

    EXPECT_EQ(cameras("FromLast"), "001") << "a scene may start on a later entry";
    // From the third entry a press goes to the first, and from there the usual alternation goes on
    // to the second.
    press("FromLast");
    EXPECT_EQ(cameras("FromLast"), "100");
    press("FromLast");
    EXPECT_EQ(cameras("FromLast"), "010");
}

TEST_F(Views, ASignKeepsFacingTheMainCamera) {
    cs::SceneObject& sign = at("Sign");
    cs::SceneObject& camera = at("MainCam");
    // Positions are read anew at each call, so the same check works after the camera has moved.
    // 0.9999 is the cosine of about 0.8 degrees.
    auto facing = [&] { return glm::dot(sign.forward(), glm::normalize(camera.position() - sign.position())); };
    EXPECT_GT(facing(), 0.9999f);
    camera.setPosition({-20, 4, 3});
    frames(1);
    EXPECT_GT(facing(), 0.9999f);
    // A sign tilted towards a higher or lower camera has an up vector that leans too; 0.9 allows
    // about 25 degrees.
    EXPECT_GT(sign.up().y, 0.9f) << "upright, with the world's up";
}

TEST_F(Views, TheActionShotSlowsTheGameForTwoSecondsOfGameTime) {
    shot().onTriggerEnter(at("Traffic"));
    EXPECT_TRUE(driveView()) << "only the player's car";
    EXPECT_FLOAT_EQ(engine->timeScale(), 1.0f);

    const double entered = engine->time();
    const std::uint64_t frame = engine->frameCount();
    shot().onTriggerEnter(at("Car"));
    EXPECT_TRUE(sideView());
    EXPECT_FLOAT_EQ(engine->timeScale(), 0.5f);
    EXPECT_TRUE(component<cs::AudioSource>("Ohoo").isPlaying());
    while (engine->timeScale() != 1.0f && engine->time() < entered + 5.0) frames(1);
    // The loop above gives up after five seconds of game time, so a shot that does not end fails
    // here instead of hanging.
    EXPECT_NEAR(engine->time() - entered, 2.0, 0.01) << "two seconds of game time";
    // At half speed two game seconds last four real ones, which is 240 frames at 60 a second.
    EXPECT_NEAR(static_cast<double>(engine->frameCount() - frame), 240.0, 2.0) << "four of the player's";
    EXPECT_TRUE(driveView());
}

TEST_F(Views, ReenteringTheShotStartsASecondOneThatEndsItAgain) {
    shot().onTriggerEnter(at("Car"));
    runFor(1.0);
    shot().onTriggerEnter(at("Car"));
    // 2.02 seconds after the first entry: just past the first shot's end, with the second due at
    // 3.
    runFor(1.02);
    EXPECT_TRUE(driveView()) << "the first shot's end";
    EXPECT_FLOAT_EQ(engine->timeScale(), 1.0f);
    // With the drive camera hidden by hand, seeing it again below can only be the second shot's
    // doing.
    at("DriveCam").setActive(false);  // something else took the view meanwhile
    runFor(1.0);
    EXPECT_TRUE(driveView()) << "the second shot's end restores it again";
}

TEST_F(Views, ComingBackToTheGameDuringTheShotRestoresTheSpeedButNotTheView) {
    shot().onTriggerEnter(at("Car"));
    runFor(0.5);
    // Pause and return follow each other with no frame between, so the speed is restored by the
    // notification itself.
    engine->notifyApplicationPause(true);
    engine->notifyApplicationPause(false);
    EXPECT_FLOAT_EQ(engine->timeScale(), 1.0f);
    EXPECT_TRUE(sideView());
    // 1.95 seconds since the entry, just short of the shot's two; the next wait brings it to 2.05,
    // just past them.
    runFor(1.45);
    EXPECT_TRUE(sideView());
    runFor(0.1);
    EXPECT_TRUE(driveView());
}

// A mirror sensor, with the view it shows.
struct MirrorCase {
    const char* sensor;
    const char* view;
};

TEST_F(Views, AMirrorShowsWhileAHurdleIsInAndHidesOnAnyExit) {
    for (const MirrorCase m : {MirrorCase{"FrontSensor", "Mirrors/Front"}, MirrorCase{"RearSensor", "Mirrors/Rear"}}) {
        SCOPED_TRACE(m.sensor);
        open("Views");
        // The two sensors have different script types, so both are called through the common base.
        // The script must be the object's first component.
        cs::Component& sensor = *at(m.sensor).components().front();
        sensor.onTriggerEnter(at("Kerb"));
        EXPECT_FALSE(shown(m.view)) << "not a hurdle";
        sensor.onTriggerEnter(at("Hurdle1"));
        EXPECT_TRUE(shown(m.view));
        sensor.onTriggerEnter(at("Hurdle2"));
        sensor.onTriggerExit(at("Hurdle2"));
        EXPECT_FALSE(shown(m.view)) << "the first hurdle is still in, yet one leaving hides the view";
        // Shows the view again first; otherwise it would already be hidden and the kerb's exit
        // would prove nothing.
        sensor.onTriggerEnter(at("Hurdle2"));
        sensor.onTriggerExit(at("Kerb"));
        EXPECT_FALSE(shown(m.view)) << "any collider leaving hides it";
        sensor.onTriggerExit(at("Hurdle1"));
        EXPECT_FALSE(shown(m.view)) << "and it stays hidden until a hurdle comes in again";
        sensor.onTriggerEnter(at("Hurdle1"));
        EXPECT_TRUE(shown(m.view));
    }
}

TEST_F(Views, AMirrorSensorRidesOnItsCarThroughThePhysics) {
    component<cs::RigidBody>("Slider").setVelocity({0, 0, 8});
    bool seen = false;
    // Stops at the first frame that shows the mirror, so the position checked below is the car's
    // at that moment. The limit is three seconds, or 24 m at this speed.
    for (int f = 0; f < 180 && !seen; ++f) {
        frames(1);
        seen = shown("Mirrors/SliderFront");
    }
    ASSERT_TRUE(seen) << "the sensor met the block in front of the sliding car";
    // The nose reaches 1.5 m ahead of its centre, 3.6 m ahead of the car's:
    // it meets the block (its near face at z = -80.5) about 5 m before the car.
    EXPECT_LT(at("Slider").position().z, -84.0f);
    // The nose is 3.6 + 1.5 = 5.1 m ahead of the car's centre, so contact comes with the car near
    // z = -85.6. At 8 m a second it moves about 0.13 m a frame, well within these bounds.
    EXPECT_GT(at("Slider").position().z, -86.5f);
}

}  // namespace
}  // namespace props::test
