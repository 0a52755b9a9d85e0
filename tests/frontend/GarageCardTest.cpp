// The garage's card: each car's name, "OWNED" or its price in one place,
// bars worked out from the figures the drivable car is really built with,
// and the welcome gift that explains the first 500.
#include <cmath>

#include "FrontendFixture.h"
#include "ScreenViews.h"
#include "game/frontend/GarageCard.h"
#include "game/frontend/Gun_Selection.h"
#include "platform/Physics.h"
#include "platform/Vehicle.h"

namespace cs::test {
namespace {

const std::string UI = "Canvas/";

class GarageCardTest : public FrontendFixture {
protected:
    void open() { load("carselection"); }
    GarageCard& card() { return *object("GarageController").get<GarageCard>(); }
    Gun_Selection& garage() { return *object("GarageController").get<Gun_Selection>(); }
    // Picks the car through the garage's own handler, then runs a frame so that the card is read
    // after it had a chance to update.
    void showVehicle(int i) {
        garage().CarFunction(i);
        frames(1);
    }
    // The bar's length is the right anchor of its fill, a share from 0 to 1 and not a width in
    // pixels.
    float bar(const char* name) { return object(UI + "Stats/" + name + "Bar/Fill").get<UiRect>()->anchorMax.x; }
};

TEST_F(GarageCardTest, FiguresAreTheDrivableCarsOwn) {
    // The driving scene is read first and its figures copied as plain numbers, so nothing points
    // into it once open() loads the garage.
    load("GamePlay");
    struct Figures {
        float speed, accel, turning;
    };
    std::vector<Figures> real;
    // Cars are numbered from 0 and the first missing number ends the loop; a gap would leave out
    // the cars behind it and show up in the size checks.
    for (int i = 0;; ++i) {
        SceneObject* car = engine->find("GameData/Vehicles/Vehicle" + std::to_string(i));
        if (!car) break;
        const CarController& c = *car->get<CarController>();
        const float tonnes = car->get<RigidBody>()->mass() / 1000.0f;
        const float lock = c.maxSteerAngle * 3.14159265f / 180.0f;
        // Acceleration is torque per tonne: 3000 over 1500 kg gives 2000. Turning is the circle's
        // diameter, twice the wheelbase over the sine of the full lock: 2.5 at 30 degrees gives 2
        // * 2.5 / 0.5 = 10.
        real.push_back({c.maxForwardKmh, c.engineTorque / tonnes, 2.0f * c.wheelbase.z / std::sin(lock)});
    }
    open();
    // All four lists are indexed by the same car number below, so a length that differs has to
    // stop the test here.
    ASSERT_EQ(card().topspeed.size(), real.size());
    ASSERT_EQ(card().acceleration.size(), real.size());
    ASSERT_EQ(card().turning.size(), real.size());
    ASSERT_EQ(card().names.size(), real.size());
    for (std::size_t i = 0; i < real.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(card().topspeed[i], real[i].speed, 0.01f);
        EXPECT_NEAR(card().acceleration[i], real[i].accel, 0.1f);
        EXPECT_NEAR(card().turning[i], real[i].turning, 0.01f);
    }
}

TEST_F(GarageCardTest, EachCarShowsItsNameAndOwnedOrItsPrice) {
    // Set before the garage opens, so that the purchase below can be paid for; the store is
    // otherwise empty, which leaves only the first car owned.
    prefs().setInt("Total_Cash", 100000);
    open();
    frames(1);
    for (int i = 0; i < static_cast<int>(garage().guns.size()); ++i) {
        SCOPED_TRACE(i);
        showVehicle(i);
        EXPECT_EQ(text(UI + "Name"), card().names[static_cast<std::size_t>(i)]);
        EXPECT_EQ(shown(UI + "OwnedTag"), i == 0) << "the first car is always the player's";
        EXPECT_NE(shown(UI + "OwnedTag"), shown(UI + "PriceBox")) << "one of the two, never both";
    }
    showVehicle(3);
    ASSERT_TRUE(press(UI + "Buy"));
    frames(1);
    EXPECT_TRUE(shown(UI + "PriceBox")) << "the purchase is announced where the price was";
    EXPECT_EQ(text(UI + "PriceBox/Price"), "UnLocked");
    EXPECT_FALSE(shown(UI + "OwnedTag"));
    // The card keeps the announcement until another car is picked, so the owned tag is checked
    // only after going away and coming back.
    showVehicle(4);
    showVehicle(3);
    EXPECT_TRUE(shown(UI + "OwnedTag"));
    EXPECT_FALSE(shown(UI + "PriceBox"));
}

TEST_F(GarageCardTest, BarsRankTheCarsByTheirFigures) {
    open();
    frames(1);
    const auto& speeds = card().topspeed;
    // The slowest car must be strictly slower than the fastest for the checks below to hold; its
    // bar still has to show something.
    const auto fastest = std::max_element(speeds.begin(), speeds.end()) - speeds.begin();
    const auto slowest = std::min_element(speeds.begin(), speeds.end()) - speeds.begin();
    showVehicle(static_cast<int>(fastest));
    EXPECT_FLOAT_EQ(bar("Speed"), 1.0f);
    const float full = bar("Speed");
    showVehicle(static_cast<int>(slowest));
    EXPECT_LT(bar("Speed"), full);
    EXPECT_GT(bar("Speed"), 0.0f);
}

TEST(GarageCardShare, ShareOfTheBestSkipsFiguresThatCannotBeRight) {
    // Only 40 and 20 count as figures. When higher is better the best is 40, so 20 gets 20 / 40 =
    // 0.5; when lower is better the best is 20, so 40 gets 0.5 and 20 gets 1. Taking 0 or -5 as
    // the lowest would spoil that. Zero, NaN, a negative and index 9, past the end, get 0.
    const std::vector<float> f{40.0f, 20.0f, 0.0f, NAN, -5.0f};
    const struct {
        std::size_t i;
        bool lowerIsBetter;
        float share;
    } kCases[] = {{0, false, 1.0f}, {1, false, 0.5f}, {0, true, 0.5f}, {1, true, 1.0f},
                  {2, false, 0.0f}, {3, false, 0.0f}, {4, true, 0.0f}, {9, false, 0.0f}};
    for (const auto& c : kCases)
        EXPECT_FLOAT_EQ(GarageCard::share(f, c.i, c.lowerIsBetter), c.share) << c.i << (c.lowerIsBetter ? " low" : "");
}

TEST_F(GarageCardTest, TheStartingCashComesWithAWelcomeGiftThatGoesAway) {
    open();
    // Opening the garage on an empty store is what pays in the 500.
    EXPECT_EQ(prefs().getInt("Total_Cash"), 500);
    EXPECT_TRUE(shown(UI + "WelcomeGift"));
    // Runs before the wait below, while the gift is still up; each rectangle is read only after
    // the layout for that shape.
    for (const Shape& s : kShapes) {
        SCOPED_TRACE(s.name);
        UiLayout layout;
        layout.layout(*engine, s.size);
        auto rectOf = [&](const std::string& path) { return object(path).get<UiRect>()->screenRect(); };
        for (const char* other : {"Name", "OwnedTag", "PriceBox", "Buy", "Next", "Stats"})
            EXPECT_FALSE(overlap(rectOf(UI + "WelcomeGift"), rectOf(UI + other))) << "the gift covers " << other;
    }
    seconds(Gun_Selection::kWelcomeSeconds + 0.1);
    EXPECT_FALSE(shown(UI + "WelcomeGift"));
    // Same run and same store, so the 500 from the first visit is still there.
    load("carselection");
    EXPECT_FALSE(shown(UI + "WelcomeGift")) << "cash already there: nothing was given";
}

}  // namespace
}  // namespace cs::test
