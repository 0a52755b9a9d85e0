// The keyboard changes gear by itself; the gear buttons and the reverse
// alarm of the driving display follow the car.
#include "MissionLevels.h"
#include "engine/vehicle/DesktopDriving.h"
#include "platform/Audio.h"

namespace levels::test {
namespace {

TEST_F(MissionLevels, GearButtonsAndAlarmFollowTheKeyboardsReverse) {
    open(1);
    auto* keys = engine->system<cs::DesktopDriving>();
    ASSERT_NE(keys, nullptr);
    const auto* alarm = engine->find("GameController/Sounds/ReverseAlarm")->get<cs::AudioSource>();
    keys->setKey(cs::DesktopDriving::Key::S, true);
    seconds(1.0);
    EXPECT_TRUE(shown("DrivingUI/Controls/GearDown")) << "the R button shows";
    EXPECT_FALSE(shown("DrivingUI/Controls/GearUp"));
    EXPECT_TRUE(alarm->isPlaying());
    keys->setKey(cs::DesktopDriving::Key::S, false);
    keys->setKey(cs::DesktopDriving::Key::W, true);
    seconds(1.5);
    EXPECT_TRUE(shown("DrivingUI/Controls/GearUp"));
    EXPECT_FALSE(alarm->isPlaying());
    keys->releaseAll();
}

}  // namespace
}  // namespace levels::test
