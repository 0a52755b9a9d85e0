// The garage: starting cash, the ring of vehicles, buying and "next".
#include "FrontendFixture.h"
#include "game/frontend/Gun_Selection.h"

namespace cs::test {
namespace {

// Works the garage both through its buttons and by calling its Gun_Selection component directly,
// then reads back the model on the turntable, the price box and the saved values. Cash is saved
// under "Total_Cash", a bought vehicle under a key such as "gun3", and the vehicle taken on under
// "vehicle". Opening the scene is a step of its own in many tests, because it grants starting cash
// and puts vehicle 0 on show.
const std::string UI = "Canvas/";

class VehicleSelectionTest : public FrontendFixture {
protected:
    void open() { load("carselection"); }
    Gun_Selection& garage() { return *object("GarageController").get<Gun_Selection>(); }
    int price(int i) { return garage().gun_prices.at(static_cast<std::size_t>(i)); }
    // Looks at all six models instead of stopping at the first, so a second one left on fails the
    // test. The result is -1 when none is shown.
    int shownModel() {
        int found = -1;
        for (int i = 0; i < 6; ++i)
            if (shown("Turntable/Model" + std::to_string(i))) {
                EXPECT_EQ(found, -1) << "two models shown";
                found = i;
            }
        return found;
    }
    // The card around the model follows in the frame's update, before drawing.
    void showVehicle(int i) {
        garage().CarFunction(i);
        frames(1);
    }
    bool buyShown() { return shown(UI + "Buy"); }
    bool nextShown() { return shown(UI + "Next"); }
};

TEST_F(VehicleSelectionTest, FirstRunGrantsStartingCashAndShowsVehicleZeroOwned) {
    open();
    // The grant is saved while the scene loads; the cash text is read only after a frame.
    EXPECT_EQ(prefs().getInt("Total_Cash"), 500);
    frames(1);
    EXPECT_EQ(text(UI + "CashBox/Cash"), "500");
    EXPECT_EQ(shownModel(), 0);
    EXPECT_TRUE(nextShown());
    EXPECT_FALSE(buyShown());
    EXPECT_FALSE(shown(UI + "PriceBox/PriceBadge"));
    EXPECT_EQ(text(UI + "PriceBox/Price"), "0");
}

TEST_F(VehicleSelectionTest, PricesRiseWithTheVehicleFromZero) {
    open();
    ASSERT_EQ(garage().gun_prices.size(), garage().guns.size());
    ASSERT_EQ(garage().guns.size(), 6u);
    EXPECT_EQ(price(0), 0);
    for (int i = 1; i < 6; ++i) EXPECT_GT(price(i), price(i - 1)) << i;
}

TEST_F(VehicleSelectionTest, OpeningHidesTheTopBannersAndSetsFullMasterVolume) {
    // Loading the splash sets up the ads, so the two banners can then be raised by hand for the
    // garage to take down.
    load("Splash");
    engine->ads().showBanner(BannerCorner::TopLeft);
    engine->ads().showBanner(BannerCorner::TopRight);
    prefs().setFloat("music", 1.0f);  // a float: the garage's integer read finds 0
    engine->audio().setMasterVolume(0.3f);
    open();
    EXPECT_FALSE(banner(BannerCorner::TopLeft));
    EXPECT_FALSE(banner(BannerCorner::TopRight));
    EXPECT_FLOAT_EQ(engine->audio().masterVolume(), 1.0f);
}

TEST_F(VehicleSelectionTest, BrowsingIsARingBothWays) {
    open();
    // Left from vehicle 0 wraps to 5 and Right from 5 wraps back to 0. The loop then goes once
    // round the whole ring.
    ASSERT_TRUE(press(UI + "Left"));
    EXPECT_EQ(garage().gun_index, 5);
    EXPECT_EQ(shownModel(), 5);
    ASSERT_TRUE(press(UI + "Right"));
    EXPECT_EQ(shownModel(), 0);
    for (int expected : {1, 2, 3, 4, 5, 0}) {
        ASSERT_TRUE(press(UI + "Right"));
        EXPECT_EQ(shownModel(), expected);
        EXPECT_EQ(garage().gun_index, expected);
    }
    garage().gun_index = -3;  // Left treats anything at or below 0 as the start
    garage().Left();
    EXPECT_EQ(shownModel(), 5);
}

TEST_F(VehicleSelectionTest, ALockedVehicleShowsItsPriceAndTheBuyButton) {
    open();
    showVehicle(2);
    EXPECT_EQ(text(UI + "PriceBox/Price"), std::to_string(price(2)));
    EXPECT_TRUE(buyShown());
    EXPECT_TRUE(shown(UI + "PriceBox/PriceBadge"));
    EXPECT_FALSE(nextShown());
}

TEST_F(VehicleSelectionTest, BuyingNeedsAtLeastThePrice) {
    struct Case {
        const char* name;
        int cashOverPrice;  // cash = price + this
        bool bought;
    };
    // For a price p, p - 1 is refused and stays p - 1, p leaves 0, and p + 700 leaves 700. In both
    // bought cases what remains is cashOverPrice itself.
    const Case cases[] = {{"too little", -1, false}, {"exact", 0, true}, {"enough", 700, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        open();
        const int p = price(3);
        // Set after opening, since the price comes from the open garage and the opening may itself
        // grant cash.
        prefs().setInt("Total_Cash", p + c.cashOverPrice);
        showVehicle(3);
        ASSERT_TRUE(press(UI + "Buy"));
        EXPECT_EQ(prefs().getInt("gun3"), c.bought ? 1 : 0);
        EXPECT_EQ(prefs().getInt("Total_Cash"), c.bought ? c.cashOverPrice : p + c.cashOverPrice);
        EXPECT_EQ(shown(UI + "NoCashPanel"), !c.bought);
        EXPECT_EQ(text(UI + "PriceBox/Price"), c.bought ? "UnLocked" : std::to_string(p));
        EXPECT_EQ(buyShown(), !c.bought);
        EXPECT_EQ(nextShown(), c.bought);
        if (!c.bought) {
            ASSERT_TRUE(press(UI + "NoCashPanel/Card/Ok"));
            EXPECT_FALSE(shown(UI + "NoCashPanel"));
            EXPECT_EQ(shownModel(), 3);
        }
    }
}

TEST_F(VehicleSelectionTest, SpendingDownToZeroGrantsTheStartingCashAgainButOneStaysOne) {
    open();
    // Paying exactly the price brings the total to 0, which the next opening takes for a first run
    // and tops up to 500. A total of 1 is left as it is.
    prefs().setInt("Total_Cash", price(1));
    showVehicle(1);
    ASSERT_TRUE(press(UI + "Buy"));
    EXPECT_EQ(prefs().getInt("Total_Cash"), 0);
    open();
    EXPECT_EQ(prefs().getInt("Total_Cash"), 500);
    prefs().setInt("Total_Cash", 1);
    open();
    EXPECT_EQ(prefs().getInt("Total_Cash"), 1);
}

TEST_F(VehicleSelectionTest, AfterAPurchaseBrowsingBackShowsThePriceWithoutTheBadge) {
    prefs().setInt("Total_Cash", 100000);
    open();
    showVehicle(1);
    ASSERT_TRUE(press(UI + "Buy"));
    ASSERT_TRUE(press(UI + "Right"));
    ASSERT_TRUE(press(UI + "Left"));
    // "UnLocked" stands in the price box only right after the purchase. Coming back to the vehicle
    // shows its number again, and the hidden badge and the Next button are what mark it as owned.
    EXPECT_EQ(text(UI + "PriceBox/Price"), std::to_string(price(1)));
    EXPECT_FALSE(shown(UI + "PriceBox/PriceBadge"));
    EXPECT_TRUE(nextShown());
    const int cash = prefs().getInt("Total_Cash");
    garage().UnLock_Gun();  // already owned: only the click
    EXPECT_EQ(prefs().getInt("Total_Cash"), cash);
}

TEST_F(VehicleSelectionTest, AllVehiclesOpenLetsNextThroughWithoutBuying) {
    prefs().setInt("allgun", 1);
    open();
    // Vehicle 4 has not been bought here; the "allgun" value saved before opening is what lets it
    // through.
    showVehicle(4);
    EXPECT_TRUE(nextShown());
    EXPECT_FALSE(buyShown());
    EXPECT_FALSE(shown(UI + "PriceBox/PriceBadge"));
    ASSERT_TRUE(press(UI + "Next"));
    EXPECT_EQ(prefs().getInt("vehicle"), 4);
}

TEST_F(VehicleSelectionTest, NextSavesTheShownVehicleAndBackGoesHome) {
    prefs().setInt("vehicle", 3);
    open();
    ASSERT_TRUE(press(UI + "Next"));
    // The garage opens on vehicle 0 whatever was saved, so pressing Next straight away replaces
    // the 3 with 0.
    EXPECT_EQ(prefs().getInt("vehicle"), 0);
    // The model is gone as soon as Next is pressed, a frame before the scene changes.
    EXPECT_EQ(shownModel(), -1);
    frames(1);
    EXPECT_EQ(scene(), "LevelSelection");

    open();
    ASSERT_TRUE(press(UI + "Back"));
    EXPECT_TRUE(shown(UI + "LoadingPanel"));
    frames(1);
    EXPECT_EQ(scene(), "MainMenu");
}

TEST_F(VehicleSelectionTest, AVehicleNumberOutOfRangeIsRefusedWithAMessage) {
    open();
    // The six vehicles are numbered 0 to 5 and the ring cannot reach 9, hence the direct call. The
    // refusal leaves the current model on show.
    garage().CarFunction(9);
    EXPECT_EQ(shownModel(), 0);
    EXPECT_TRUE(logged("no vehicle 9"));
}

TEST_F(VehicleSelectionTest, TheShownModelTurns) {
    open();
    const Quat before = object("Turntable").rotation();
    seconds(1.0);
    // The dot product of two unit quaternions is the cosine of half the angle between them, and
    // its sign is dropped because q and -q are the same rotation. Below 0.9999 means a turn of
    // more than about 1.6 degrees.
    EXPECT_LT(std::abs(glm::dot(before, object("Turntable").rotation())), 0.9999f);
}

}  // namespace
}  // namespace cs::test
