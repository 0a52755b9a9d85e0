/*
 * Turns the car's triggers and collisions into route progress. Entering a zone stores its number
 * in lvlindex and offers the start panel; LevelStart later uses that number to pick the sub-level.
 * Coins add cash at once, while "Fail" hits wear down chance, and both the finish and the last
 * chance lost freeze the car. The car and the level in force come from GameManager1 when its
 * Instance is set.
 */
#include "game/modes/route/PlayerScript1.h"

#include <string>

#include "game/core/SavedKeys.h"
#include "game/core/SceneSteps.h"
#include "game/modes/RunResult.h"
#include "game/modes/mission/MissionResult.h"
#include "game/modes/mission/MissionSupport.h"
#include "game/modes/route/GameManager1.h"
#include "platform/Audio.h"
#include "platform/Fields.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"

using steps::hide;
using steps::show;

void PlayerScript1::declare(cs::Fields& f) {
    f.shared("Instance", Instance);
    f.field("particleeffect", particleeffect);
    f.field("Levels", Levels);
    f.field("LevelEffect", LevelEffect);
    f.field("StartPanel", StartPanel);
    f.field("CompletePanel", CompletePanel);
    f.field("FailPanel", FailPanel);
    f.field("drivecanvas", drivecanvas);
    f.shared("lvlindex", lvlindex);
    f.field("Car", Car);
    f.field("Pos", Pos);
    f.field("chance", chance);
    f.field("resultcard", resultcard);
    f.handler("LevelStart", this, &PlayerScript1::LevelStart);
}

void PlayerScript1::awake() { Instance = this; }

void PlayerScript1::onDestroy() {
    // A newer handler may already have taken the slot in its awake, so only the current holder
    // empties it.
    if (Instance == this) Instance = nullptr;
}

void PlayerScript1::start() {
    runtime().setTimeScale(1.0f);
    chance = kChances;
    // Without a controller, Car keeps whatever the scene assigned.
    if (const GameManager1* controller = GameManager1::Instance) Car = controller->currentVehicleObject();
}

// ---- triggers -------------------------------------------------------------------

int PlayerScript1::zoneNumber(const cs::SceneObject& other) {
    // Tags are tried in rising order and the first match wins. The 0 for no match doubles as false
    // in onTriggerEnter.
    for (int n = 1; n <= kZones; ++n)
        if (other.hasTag("level" + std::to_string(n))) return n;
    return 0;
}

void PlayerScript1::onTriggerEnter(cs::SceneObject& other) {
    if (const int zone = zoneNumber(other)) enterZone(zone);
    if (other.hasTag("complete")) finishLevel();
    if (other.hasTag("coin")) collectCoin(other);
}

void PlayerScript1::onTriggerExit(cs::SceneObject& other) {
    if (zoneNumber(other) == 0) return;
    hide(StartPanel);
    lvlindex = 0;
}

void PlayerScript1::enterZone(int zone) {
    show(StartPanel);
    lvlindex = zone;
}

void PlayerScript1::finishLevel() {
    show(CompletePanel);
    hide(drivecanvas);
    stopCar();
    const GameManager1* controller = GameManager1::Instance;
    if (controller) controller->celebrate();
    // The controller's number has already been fitted to this scene; the fallback is the raw saved
    // one.
    const int level = controller ? controller->currentLevel() : runtime().prefs().getInt(saved::kCurrentRouteLevel);
    runtime().prefs().setInt(saved::routeLevelDone(level), 1);
    // Stars for the roadworks hits taken; the cash is what this run's coins paid.
    if (resultcard)
        resultcard->runCompleted(saved::routeLevelStars, level, MissionResult::starsFor(kChances, chance), coinCash_);
}

void PlayerScript1::collectCoin(cs::SceneObject& coin) {
    // A coin already taken this frame is on its way out: it pays once.
    if (coin.destroyPending()) return;
    // Marked before paying, so a second contact in the same frame stops at the check above. Two
    // coins leave coinCash_ at 100, already saved as cash.
    coin.destroy();
    saved::addCash(runtime().prefs(), kCoinCash);
    coinCash_ += kCoinCash;
    if (Car) steps::play(Car->get<cs::AudioSource>());
}

// ---- hazards ------------------------------------------------------------------

void PlayerScript1::onCollisionEnter(cs::SceneObject& other) {
    if (!other.hasTag("Fail")) return;
    // From 3 the hits leave 2, 1 and 0, and 0 fails the level. GamePlayNewP keeps a separate count
    // that "obstacles" also lower, so the number on screen can differ from this one.
    --chance;
    if (chance > 0) return;
    show(FailPanel);
    hide(drivecanvas);
    stopCar();
}

// ---- sub-levels -----------------------------------------------------------------

void PlayerScript1::LevelStart() {
    if (lvlindex < 1 || lvlindex > static_cast<int>(Levels.size())) {
        // The start button only shows inside a zone; a press outside one
        // (or for a zone this scene has no sub-level for) starts nothing.
        if (lvlindex != 0) cs::logWarning("PlayerScript1: zone " + std::to_string(lvlindex) + " has no sub-level");
        return;
    }
    mission::setFrozen(Car, false);
    // Hiding comes first because the chosen root is in the same list; done afterwards, it would
    // hide the sub-level just shown.
    for (cs::SceneObject* root : Levels) hide(root);
    for (cs::SceneObject* marker : LevelEffect) hide(marker);
    show(Levels[static_cast<std::size_t>(lvlindex - 1)]);
    hide(StartPanel);
}

void PlayerScript1::stopCar() { mission::setFrozen(Car, true); }
