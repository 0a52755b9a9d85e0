/*
 * Runs the garage around one piece of state, gun_index, the vehicle on show. Browsing goes through
 * showVehicle, which sets the index, swaps the models and lets refreshPurchase choose between the
 * next button and the price with its buy button. Cash and ownership live in the saved preferences
 * and are read again whenever needed, so a purchase only has to write them and refresh. GarageCard
 * reads gun_index and owned() from here every frame.
 */
#include "game/frontend/Gun_Selection.h"

#include "game/core/SavedKeys.h"
#include "game/frontend/MenuHelpers.h"
#include "platform/Ads.h"
#include "platform/App.h"
#include "platform/Audio.h"
#include "platform/Fields.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"

void Gun_Selection::declare(cs::Fields& f) {
    f.field("guns", guns);
    f.field("gun_prices", gun_prices);
    f.field("pricetext", pricetext);
    f.field("total_cash", total_cash);
    f.field("nextBtn", nextBtn);
    f.field("noCashDialogue", noCashDialogue);
    f.field("Loading_Pannel", Loading_Pannel);
    f.field("btnclick", btnclick);
    f.field("gunprice", gunprice);
    f.field("buybtn", buybtn);
    f.field("gun_index", gun_index);
    f.field("welcomegift", welcomegift);
    f.handler("Button_Click", this, &Gun_Selection::Button_Click);
    f.handler("Left", this, &Gun_Selection::Left);
    f.handler("Right", this, &Gun_Selection::Right);
    f.handler("CarFunction", this, &Gun_Selection::CarFunction);
    f.handler("UnLock_Gun", this, &Gun_Selection::UnLock_Gun);
    f.handler("noCashHide", this, &Gun_Selection::noCashHide);
    f.handler("Ad", this, &Gun_Selection::Ad);
    f.sequence("hidewelcome", this, &Gun_Selection::hideWelcomeLater);
}

void Gun_Selection::awake() {
    runtime().ads().hideBanner(cs::BannerCorner::TopLeft);
    runtime().ads().hideBanner(cs::BannerCorner::TopRight);
}

void Gun_Selection::start() {
    cs::Runtime& rt = runtime();
    rt.setTimeScale(1.0f);
    if (rt.prefs().getInt(saved::kCash) == 0) {
        rt.prefs().setInt(saved::kCash, kStartingCash);
        // The gift panel is shown before the timed sequence starts, and that sequence is what
        // takes it down again after kWelcomeSeconds.
        menu::show(welcomegift, true);
        startSequence("hidewelcome", hideWelcomeLater());
    }
    // "music" is a float: this integer read finds 0, so the master volume is 1.
    rt.audio().setMasterVolume(rt.prefs().getInt(saved::kMusic) != 0 ? 0.0f : 1.0f);
    // A mismatch is only reported: priceOf and showModels check their own list's bounds, so the
    // garage still opens.
    if (guns.size() != gun_prices.size())
        cs::logWarning("vehicle selection: " + std::to_string(guns.size()) + " vehicles but " +
                       std::to_string(gun_prices.size()) + " prices");
    // Opening always starts at vehicle 0, which replaces any gun_index the scene data supplied.
    showVehicle(0);
}

void Gun_Selection::update() {
    // Read from the save every frame, so the gift and each purchase appear without either having
    // to update this label.
    menu::setText(total_cash, std::to_string(runtime().prefs().getInt(saved::kCash)));
}

cs::Sequence Gun_Selection::hideWelcomeLater() {
    co_await cs::waitSeconds(kWelcomeSeconds);
    menu::show(welcomegift, false);
}

// ---- showing ---------------------------------------------------------------

void Gun_Selection::showVehicle(int i) {
    // The index must be set first, since showModels and refreshPurchase both work from gun_index
    // rather than from the argument.
    gun_index = i;
    showModels(true);
    menu::setText(pricetext, std::to_string(priceOf(i)));
    refreshPurchase();
}

void Gun_Selection::showModels(bool visibleCurrent) {
    // Hiding every model first means at most one is visible afterwards, whichever was on show
    // before. The range check then covers an empty list, where gun_index can still be 0.
    for (cs::SceneObject* g : guns) menu::show(g, false);
    if (visibleCurrent && gun_index >= 0 && gun_index < static_cast<int>(guns.size()))
        menu::show(guns[static_cast<std::size_t>(gun_index)], true);
}

void Gun_Selection::refreshPurchase() {
    // Both purchase controls start hidden, so the owned case can return early. That return also
    // leaves pricetext alone, which keeps the "UnLocked" that UnLock_Gun has just written.
    menu::show(buybtn, false);
    menu::show(gunprice, false);
    cs::SceneObject* next = nextBtn ? &nextBtn->object() : nullptr;
    if (owned(gun_index)) {
        menu::show(next, true);
        return;
    }
    menu::setText(pricetext, std::to_string(priceOf(gun_index)));
    // With all vehicles open the player may go on with a vehicle that owned() still reports as not
    // bought; only the controls change, not the ownership record.
    const bool allOpen = runtime().prefs().getInt(saved::kAllVehiclesOpen) == 1;
    menu::show(next, allOpen);
    menu::show(gunprice, !allOpen);
    menu::show(buybtn, !allOpen);
}

bool Gun_Selection::owned(int i) const {
    return i == 0 || runtime().prefs().getInt(saved::vehicleBought(i)) == 1;
}

int Gun_Selection::priceOf(int i) const {
    // A vehicle without an entry in the price list gets the price 0.
    if (i < 0 || i >= static_cast<int>(gun_prices.size())) return 0;
    return gun_prices[static_cast<std::size_t>(i)];
}

int Gun_Selection::lastIndex() const { return static_cast<int>(guns.size()) - 1; }

// ---- browsing --------------------------------------------------------------

void Gun_Selection::Left() {
    if (guns.empty()) return;
    // The list is a ring: with four vehicles, Left from 0 shows 3 and Right from 3 shows 0.
    showVehicle(gun_index <= 0 ? lastIndex() : gun_index - 1);
}

void Gun_Selection::Right() {
    if (guns.empty()) return;
    showVehicle(gun_index >= lastIndex() ? 0 : gun_index + 1);
}

void Gun_Selection::CarFunction(int car) {
    if (car < 0 || car > lastIndex()) {
        cs::logWarning("vehicle selection: no vehicle " + std::to_string(car) + " (there are " +
                       std::to_string(guns.size()) + ")");
        return;
    }
    showVehicle(car);
}

void Gun_Selection::Button_Click(const std::string& button) {
    click();
    cs::Runtime& rt = runtime();
    if (button == "left") {
        Left();
    } else if (button == "right") {
        Right();
    } else if (button == "next") {
        // The choice is saved only here, so browsing or leaving with "back" keeps the vehicle
        // chosen earlier.
        rt.prefs().setInt(saved::kVehicle, gun_index);
        showModels(false);
        menu::loadIfPresent(rt, "LevelSelection", "vehicle selection");
    } else if (button == "back") {
        menu::show(Loading_Pannel, true);
        showModels(false);
        menu::loadIfPresent(rt, "MainMenu", "vehicle selection");
    } else if (button == "ok") {
        showModels(true);
        menu::show(noCashDialogue, false);
    }
}

// ---- buying ----------------------------------------------------------------

void Gun_Selection::UnLock_Gun() {
    click();
    // Stops a second press from charging again for a vehicle already bought.
    if (owned(gun_index)) return;
    cs::Preferences& prefs = runtime().prefs();
    const int price = priceOf(gun_index);
    // Cash equal to the price is enough: 500 buys a vehicle at 500 and leaves 0.
    if (prefs.getInt(saved::kCash) < price) {
        menu::show(noCashDialogue, true);
        return;
    }
    // The price is widened to 64 bits before it is negated, so the minus sign cannot overflow.
    saved::addCash(prefs, -std::int64_t{price});
    // The bought flag has to be saved before refreshPurchase runs, because that call asks owned()
    // whether to offer the next button or the price.
    prefs.setInt(saved::vehicleBought(gun_index), 1);
    menu::setText(pricetext, "UnLocked");
    refreshPurchase();
}

void Gun_Selection::noCashHide() { menu::show(noCashDialogue, false); }

void Gun_Selection::Ad(const std::string& link) { runtime().app().openLink(link); }

void Gun_Selection::click() { menu::play(btnclick); }
