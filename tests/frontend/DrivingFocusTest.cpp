// The keyboard focus ring on the driving screen: keys bring it up on a HUD
// button, and the moment the player drives it goes away again, so it never
// sits on a button through a whole level.
#include "FrontendFixture.h"
#include "engine/ui/UiSystem.h"
#include "engine/vehicle/DrivingAccess.h"
#include "platform/Vehicle.h"

namespace cs::test {
namespace {

class DrivingFocusTest : public FrontendFixture {
protected:
    void driveWith(DriveInput in) {
        cs::DrivingAccess::setScripted(engine->drivingControls(), true);
        cs::DrivingAccess::setScriptedInput(engine->drivingControls(), in);
        frames(2);
    }
    UiSystem& ui() { return *engine->system<UiSystem>(); }
};

TEST_F(DrivingFocusTest, AnyDrivingInputHidesTheRingAndAKeyBringsItBack) {
    load("GamePlay");
    seconds(4.2);  // the countdown has handed over the car
    ASSERT_TRUE(shown("DrivingUI"));
    const struct {
        const char* what;
        DriveInput in;
    } kInputs[] = {{"gas", {1.0f, 0.0f, 0.0f}}, {"brake", {0.0f, 0.5f, 0.0f}}, {"steering", {0.0f, 0.0f, -1.0f}}};
    for (const auto& c : kInputs) {
        SCOPED_TRACE(c.what);
        driveWith({});
        ui().focusStep(*engine, FocusStep::Next);
        frames(1);
        ASSERT_NE(ui().focused(), nullptr) << "a navigation key shows the ring";
        driveWith(c.in);
        EXPECT_EQ(ui().focused(), nullptr);
    }
    driveWith({});
    frames(5);
    EXPECT_EQ(ui().focused(), nullptr) << "letting go of the pedals does not bring the ring back";
}

}  // namespace
}  // namespace cs::test
