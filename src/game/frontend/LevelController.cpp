/*
 * Opens the level lists and takes the player from a level button to its scene. On start the level
 * counts and saved records drive three passes of marks and three of stars over the buttons;
 * parking and route levels have a record each, while mode two has a single highest open level. A
 * press saves the chosen number first, then starts a timed sequence that shows the loading state
 * and ends in loadLevelScene. If the scene cannot be loaded, that method undoes the loading state
 * and the list stays usable.
 */
#include "game/frontend/LevelController.h"

#include <algorithm>

#include "game/core/LevelCounts.h"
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

namespace {

// Gives null for an empty button reference or one with too few children, so callers can address
// children by position without checking the button's layout.
cs::SceneObject* childOf(cs::SceneObject* button, std::size_t index) {
    return button && index < button->childCount() ? button->child(index) : nullptr;
}

void setLabel(cs::SceneObject* button, const char* text) {
    if (cs::SceneObject* c = childOf(button, LevelController::kLabelChild)) menu::setText(c->get<cs::Label>(), text);
}

}  // namespace

void LevelController::declare(cs::Fields& f) {
    f.field("loadingpannel", loadingpannel);
    f.field("Alllevels", Alllevels);
    f.field("Modetwolevels", Modetwolevels);
    f.field("modeTwoButtons", modeTwoButtons);
    f.field("bgmusicsource", bgmusicsource);
    f.field("soundsource", soundsource);
    f.shared("Mode2", Mode2);
    f.handler("Alllevelbtns", this, &LevelController::Alllevelbtns);
    f.handler("Alllevelbtns2", this, &LevelController::Alllevelbtns2);
    f.handler("Mode2Fun", this, &LevelController::Mode2Fun);
    f.handler("Modetwolevelbtns", this, &LevelController::Modetwolevelbtns);
    f.handler("back", this, &LevelController::back);
    f.handler("Ad", this, &LevelController::Ad);
    f.sequence("delaytonextscene", this, &LevelController::delaytonextscene);
    f.sequence("delaytonextscene1", this, &LevelController::delaytonextscene1);
    f.sequence("delaytoModetwo", this, &LevelController::delaytoModetwo);
}

void LevelController::awake() {
    cs::Preferences& prefs = runtime().prefs();
    // Only a stored 0 is raised to 1, so opening the lists never lowers progress already made.
    if (prefs.getInt(saved::kParkingLevelOpen) == 0) prefs.setInt(saved::kParkingLevelOpen, 1);
    if (prefs.getInt(saved::kModeTwoLevelOpen) == 0) prefs.setInt(saved::kModeTwoLevelOpen, 1);
}

void LevelController::start() {
    cs::Runtime& rt = runtime();
    // A route level's result panel can leave the game frozen; the loading
    // pauses of this screen must run.
    rt.setTimeScale(1.0f);
    // The music object is looked up on each opening, replacing any reference from the scene data.
    bgmusicsource = menu::findMusic(rt);
    // The flag is static and outlives this component, so it is cleared here; otherwise a route
    // choice from an earlier visit would still stand.
    Mode2 = false;
    menu::setObjectVolume(bgmusicsource, saved::settingVolume(rt.prefs(), saved::kMusic));
    menu::setVolume(soundsource, saved::settingVolume(rt.prefs(), saved::kSound));
    const LevelCounts counts = LevelCounts::load(rt);
    markLevels(Alllevels, saved::parkingLevelDone, counts.parking);
    markLevels(Modetwolevels, saved::routeLevelDone, counts.route);
    markModeTwoLevels(counts.modeTwo);
    showBestStars(Alllevels, saved::parkingLevelStars, counts.parking);
    showBestStars(Modetwolevels, saved::routeLevelStars, counts.route);
    showBestStars(modeTwoButtons, saved::modeTwoLevelStars, counts.modeTwo);
}

// ---- marks -----------------------------------------------------------------

void LevelController::markLevels(const std::vector<cs::SceneObject*>& buttons, saved::LevelKey recordKey, int count) {
    const cs::Preferences& prefs = runtime().prefs();
    // The order must be ascending. With levels 1 and 2 done, the first pass sets level 2 to "Let's
    // Play", the second changes it to "Completed" and moves "Let's Play" to level 3. Going
    // downwards would leave level 2 marked as the next to play.
    for (int n = 1; n <= count; ++n)
        if (prefs.getInt(recordKey(n)) == 1) markCompleted(buttons, static_cast<std::size_t>(n - 1));
}

void LevelController::showBestStars(const std::vector<cs::SceneObject*>& buttons, saved::StarsKey starsKey,
                                    int count) {
    const cs::Preferences& prefs = runtime().prefs();
    // Stops at whichever is smaller, the level count or the number of buttons, so neither a short
    // list nor surplus buttons cause trouble.
    for (int n = 1; n <= count && static_cast<std::size_t>(n) <= buttons.size(); ++n) {
        cs::SceneObject* stars = childOf(buttons[static_cast<std::size_t>(n - 1)], kStarsChild);
        // A level without a result gets an empty text, which also clears whatever the scene had in
        // that label.
        if (stars) menu::setText(stars->get<cs::Label>(), starsText(saved::bestStars(prefs, starsKey, n)));
    }
}

std::string LevelController::starsText(int stars) {
    if (stars <= 0) return {};
    std::string text;
    // The text has kMaxStars signs for any positive result; a number above the maximum just lights
    // them all.
    for (int k = 0; k < saved::kMaxStars; ++k) text += k < stars ? "\u2605" : "\u2606";
    return text;
}

// Level entry+1 is completed: it reads "Completed" and opens its successor.
void LevelController::markCompleted(const std::vector<cs::SceneObject*>& buttons, std::size_t entry) {
    // The level count may be larger than the button list, and markLevels passes entries on without
    // checking.
    if (entry >= buttons.size()) return;
    setLabel(buttons[entry], "Completed");
    if (entry + 1 >= buttons.size()) return;  // the last level has no successor
    cs::SceneObject* next = buttons[entry + 1];
    setLabel(next, "Let's Play");
    menu::show(childOf(buttons[entry], kPlayMarkChild), false);
    menu::show(childOf(next, kPlayMarkChild), true);
    // The menu and label helpers accept an empty reference, but get is called on the button
    // directly and needs this test.
    if (next) {
        if (auto* b = next->get<cs::Button>()) b->setInteractable(true);
    }
    menu::show(childOf(next, kLockChild), false);
}

// Mode two keeps no record per level, only the highest open one: the levels
// below it have been completed, the levels above it are locked.
void LevelController::markModeTwoLevels(int count) {
    const int saved = runtime().prefs().getInt(saved::kModeTwoLevelOpen);
    // With 10 levels, a saved 14 opens up to 10 and a saved -2 opens only level 1. The save itself
    // is not rewritten.
    const int open = std::clamp(saved, 1, count);
    if (open != saved)
        cs::logWarning("LevelController: saved " + std::string(saved::kModeTwoLevelOpen) + " " + std::to_string(saved) +
                       " is outside 1 to " + std::to_string(count) + "; opening mode-two levels up to " +
                       std::to_string(open));
    const int buttons = std::min(count, static_cast<int>(modeTwoButtons.size()));
    for (int n = 1; n <= buttons; ++n) {
        cs::SceneObject* button = modeTwoButtons[static_cast<std::size_t>(n - 1)];
        // Each button gets its full state, open or locked, whatever the scene had set. With open
        // at 3, levels 1 and 2 read "Completed", 3 reads "Let's Play" and the rest read "Locked"
        // and cannot be pressed.
        const bool unlocked = n <= open;
        setLabel(button, n < open ? "Completed" : n == open ? "Let's Play" : "Locked");
        menu::show(childOf(button, kLockChild), !unlocked);
        menu::show(childOf(button, kPlayMarkChild), n == open);
        if (button) {
            if (auto* b = button->get<cs::Button>()) b->setInteractable(unlocked);
        }
    }
}

// ---- level buttons ---------------------------------------------------------

void LevelController::Alllevelbtns(int index) {
    click();
    // Saved before the sequence starts, so the number is in place well before the scene loads.
    runtime().prefs().setInt(saved::kCurrentLevel, index);
    menu::show(loadingpannel, true);
    startSequence("delaytonextscene", delaytonextscene());
}

void LevelController::Alllevelbtns2(int index) {
    click();
    runtime().prefs().setInt(saved::kCurrentRouteLevel, index);
    menu::show(loadingpannel, true);
    startSequence("delaytonextscene1", delaytonextscene1());
}

void LevelController::Mode2Fun() {
    click();
    menu::show(loadingpannel, true);
    // No level number is written here, so the route level saved earlier stays in force. The
    // sequence waits over two seconds before it loads the scene, so Mode2 is already true by then.
    startSequence("delaytonextscene1", delaytonextscene1());
    Mode2 = true;
}

void LevelController::Modetwolevelbtns(int modetwono) {
    click();
    runtime().prefs().setInt(saved::kModeTwoLevel, modetwono);
    // The loading panel is left to the sequence, which shows it after its first second, unlike the
    // other level buttons, which show it at once.
    startSequence("delaytoModetwo", delaytoModetwo());
}

void LevelController::back() {
    click();
    menu::loadIfPresent(runtime(), "carselection", "level selection");
}

void LevelController::Ad(const std::string& link) { runtime().app().openLink(link); }

// ---- loading pauses --------------------------------------------------------

cs::Sequence LevelController::delaytonextscene() {
    // The banner comes up 0.2 seconds after the press and the scene loads 2 seconds later, 2.2
    // seconds in all.
    co_await cs::waitSeconds(0.2);
    runtime().ads().showBanner(cs::BannerCorner::BottomLeft);
    co_await cs::waitSeconds(2.0);
    loadLevelScene("GamePlay");
}

cs::Sequence LevelController::delaytonextscene1() {
    co_await cs::waitSeconds(0.2);
    runtime().ads().showBanner(cs::BannerCorner::BottomLeft);
    co_await cs::waitSeconds(2.0);
    loadLevelScene("GamePlayNewP");
}

cs::Sequence LevelController::delaytoModetwo() {
    co_await cs::waitSeconds(1.0);
    menu::show(loadingpannel, true);
    co_await cs::waitSeconds(2.0);
    loadLevelScene("ModeTwo");
}

// A mode whose scene is not in this build leaves the player on the list.
void LevelController::loadLevelScene(std::string_view scene) {
    // A successful load needs nothing more. Otherwise the panel and the banner are both taken
    // down, including after delaytoModetwo, which shows no banner of its own.
    if (menu::loadIfPresent(runtime(), scene, "level selection")) return;
    menu::show(loadingpannel, false);
    runtime().ads().hideBanner(cs::BannerCorner::BottomLeft);
}

void LevelController::click() { menu::play(soundsource); }
