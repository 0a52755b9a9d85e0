// The generated scene "ModeTwo" as a player meets it: the gear button
// switches gear, reverse alarm and rear view together.
#include "ModeTwoFixture.h"
#include "platform/Vehicle.h"

namespace modetwo::test {
namespace {

// Starts the engine with default options instead of the compact scene used by ModeTwoFixture, so
// object paths here differ from those in the other tests.
class ModeTwoScene : public cs::test::EngineFixture {
protected:
    void SetUp() override {
        startEngine(cs::EngineOptions{});
        // The plain pointer is taken before ownership moves to the engine; afterwards it is only
        // for looking at the recordings and must not be deleted.
        auto recorder = std::make_unique<mission::test::RecordingAudio>();
        audio = recorder.get();
        engine->replaceAudio(std::move(recorder));
    }
    bool shown(const std::string& path) const {
        const cs::SceneObject* o = engine->find(path);
        return o && o->activeInHierarchy();
    }
    // The path must exist and carry a Button, as neither is checked here.
    bool tap(const std::string& path) const { return engine->find(path)->get<cs::Button>()->tap(); }

    mission::test::RecordingAudio* audio = nullptr;
};

TEST_F(ModeTwoScene, TheGearButtonSwitchesGearAlarmAndRearViewTogether) {
    engine->prefs().setInt("ModeTwoLevel", 10);  // a reverse-in level, driven with vehicle 1
    load("ModeTwo");
    frames(2);
    const auto* car = engine->find("GameData/Vehicles/Vehicle1")->get<cs::CarController>();
    const auto* alarm = engine->find("ModeTwoController/Sounds/ReverseAlarm")->get<cs::AudioSource>();
    EXPECT_FALSE(shown("HUD/RearView"));
    EXPECT_FALSE(shown("GameData/Vehicles/Vehicle1/RearCamera"));

    // GearUp is the button that puts the car into reverse; the tap also brings up GearDown, which
    // the second half needs for the way back.
    ASSERT_TRUE(tap("DrivingUI/Controls/GearUp"));
    EXPECT_EQ(car->gear(), cs::Gear::Reverse);
    EXPECT_TRUE(audio->isPlaying(*alarm));
    EXPECT_TRUE(shown("HUD/RearView"));
    EXPECT_TRUE(shown("GameData/Vehicles/Vehicle1/RearCamera"));
    EXPECT_FALSE(shown("GameData/Vehicles/Vehicle0/RearCamera")) << "only the level's car films";
    EXPECT_TRUE(shown("DrivingUI/Controls/GearDown"));

    ASSERT_TRUE(tap("DrivingUI/Controls/GearDown"));
    // Any gear other than reverse is accepted here.
    EXPECT_NE(car->gear(), cs::Gear::Reverse);
    EXPECT_FALSE(audio->isPlaying(*alarm));
    EXPECT_FALSE(shown("HUD/RearView"));
    EXPECT_FALSE(shown("GameData/Vehicles/Vehicle1/RearCamera"));
    EXPECT_TRUE(shown("DrivingUI/Controls/GearUp"));
}

}  // namespace
}  // namespace modetwo::test
