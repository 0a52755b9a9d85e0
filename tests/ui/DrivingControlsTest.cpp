// The on-screen driving controls feed whichever player car is active now:
// swapping cars (the garage's choice, a level's restart) must not leave the
// held pedals on the car that went.
#include <gtest/gtest.h>

#include "platform/Vehicle.h"
#include "ui/UiTestSupport.h"

namespace {

class DrivingControlsTest : public ui_test::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        auto& controlsObject = rect("Controls", {0, 0}, {1, 1}, {0, 0}, {0, 0});
        controls = static_cast<cs::MobileDrivingControls*>(controlsObject.addComponent("MobileDrivingControls"));
        gas = static_cast<cs::HoldButton*>(rect("Gas", {0, 0}, {0, 0}, {0, 0}, {80, 80}, &controlsObject).addComponent("HoldButton"));
        controls->gasButton = gas;
        first = car("First", true);
        second = car("Second", false);
    }

    cs::CarController* car(const char* name, bool active) {
        cs::SceneObject& o = engine->graph().createRoot(name);
        o.setTag("Player");
        auto* c = static_cast<cs::CarController*>(o.addComponent("CarController"));
        o.setActive(active);
        return c;
    }

    cs::MobileDrivingControls* controls = nullptr;
    cs::HoldButton* gas = nullptr;
    cs::CarController* first = nullptr;
    cs::CarController* second = nullptr;
};

TEST_F(DrivingControlsTest, HeldGasGoesToTheCarActiveNow) {
    gas->held = true;
    engine->runFrame();
    EXPECT_EQ(first->input.gas, 1.0f);
    EXPECT_EQ(second->input.gas, 0.0f);

    first->object().setActive(false);
    second->object().setActive(true);
    first->input = {};
    engine->runFrame();
    EXPECT_EQ(first->input.gas, 0.0f) << "the car that went still hears the pedals";
    EXPECT_EQ(second->input.gas, 1.0f);

    second->object().destroy();
    engine->runFrame();
    engine->runFrame();  // no car now: the controls drive nothing, and nothing gone is touched
    EXPECT_EQ(first->input.gas, 0.0f);
}

}  // namespace
