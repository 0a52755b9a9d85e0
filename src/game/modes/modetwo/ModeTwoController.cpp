/*
 * Runs one level of the scene from opening to result. On start it loads the level count, clears
 * old signals and shows the saved level's vehicle and course; update then waits for failflag or
 * compflag, which the vehicle script raises. The first signal taken closes the run through
 * flagcheckonce, and a timed sequence swaps adloading for the result panel a second later. The
 * buttons change panels, toggle small controls or load a scene, and the level number travels
 * between scene loads in the preferences.
 */
#include "game/modes/modetwo/ModeTwoController.h"

#include "game/core/LevelCounts.h"
#include "game/core/SavedKeys.h"
#include "game/core/SceneSteps.h"
#include "game/modes/RunResult.h"
#include "game/modes/mission/MissionResult.h"
#include "game/modes/mission/MissionSupport.h"
#include "game/modes/modetwo/playermodetwoscript.h"
#include "platform/Audio.h"
#include "platform/Fields.h"
#include "platform/Preferences.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"

// Static, so a raised signal outlives the vehicle and the scene that raised it; clearLeftovers
// resets both before a level opens.
bool ModeTwoController::failflag = false;
bool ModeTwoController::compflag = false;

namespace {

using steps::hide;
using steps::play;
using steps::show;
using mission::entryAt;

}  // namespace

void ModeTwoController::declare(cs::Fields& f) {
    f.field("pausepannel", pausepannel);
    f.field("failpannel", failpannel);
    f.field("compannel", compannel);
    f.field("loadingpannel", loadingpannel);
    f.field("adloading", adloading);
    f.field("gerarupbtn", gerarupbtn);
    f.field("geardownbtn", geardownbtn);
    f.shared("failflag", failflag);
    f.shared("compflag", compflag);
    f.field("flagcheckonce", flagcheckonce);
    f.field("steerflag", steerflag);
    f.field("gearup", gearup);
    f.field("Allevels", Allevels);
    f.field("allplayerpos", allplayerpos);
    f.field("allfloors", allfloors);
    f.field("playervehicle", playervehicle);
    f.field("allgamedata", allgamedata);
    f.field("nextbutton", nextbutton);
    f.field("nextmode", nextmode);
    f.field("levelnotext", levelnotext);
    f.field("collisionsound", collisionsound);
    f.field("btnclick", btnclick);
    f.field("reversealaram", reversealaram);
    f.field("completesound", completesound);
    f.field("bgmusicsource", bgmusicsource);
    f.field("playerobject", playerobject);
    f.field("resultcard", resultcard);
    promos.declare(f);
    confetti.declare(f);

    f.handler("puasebtn", this, &ModeTwoController::puasebtn);
    f.handler("resumebtn", this, &ModeTwoController::resumebtn);
    f.handler("replay", this, &ModeTwoController::replay);
    f.handler("home", this, &ModeTwoController::home);
    f.handler("levels", this, &ModeTwoController::levels);
    f.handler("next", this, &ModeTwoController::next);
    f.handler("nexttomode", this, &ModeTwoController::nexttomode);
    f.handler("changecontrol", this, &ModeTwoController::changecontrol);
    f.handler("reveralaram", this, &ModeTwoController::reveralaram);
    f.handler("reveralaramoff", this, &ModeTwoController::reveralaramoff);
    f.handler("gerarchanger", this, &ModeTwoController::gerarchanger);
    f.handler("promoSlotA", this, &ModeTwoController::promoSlotA);
    f.handler("promoSlotB", this, &ModeTwoController::promoSlotB);
    f.handler("promoSlotC", this, &ModeTwoController::promoSlotC);
    f.handler("promoSlotD", this, &ModeTwoController::promoSlotD);
    f.handler("promoSlotE", this, &ModeTwoController::promoSlotE);

    f.sequence("delayC", this, &ModeTwoController::delayC);
    f.sequence("delayF", this, &ModeTwoController::delayF);
    f.sequence("delayP", this, &ModeTwoController::delayP);
    f.sequence("delayH", this, &ModeTwoController::delayH);
    f.sequence("delayN", this, &ModeTwoController::delayN);
}

// ---- opening ----------------------------------------------------------------

void ModeTwoController::awake() { show(allgamedata); }

void ModeTwoController::start() {
    // The count must come first, since currentLevel checks the saved number against it. Clearing
    // comes before opening because openLevel writes the chances label, which has to show the
    // refilled count.
    levelCount_ = LevelCounts::load(runtime()).modeTwo;
    clearLeftovers();
    openLevel();
    applySettings();
}

// Each level starts clean: a signal raised after the last level's result was
// taken must not decide this one, and every level gives three chances again
// (left alone, a run that once reached 0 would never count a hit again).
void ModeTwoController::clearLeftovers() const {
    failflag = false;
    compflag = false;
    playermodetwoscript::countercollision = playermodetwoscript::kChances;
}

void ModeTwoController::openLevel() {
    const int level = currentLevel();
    // The level number is the index itself, so level 1 uses entry 1 of each array. An index past
    // the end gives nullptr, and the steps that follow skip it.
    playerobject = entryAt(playervehicle, level);
    show(playerobject);
    mission::placeOn(playerobject, entryAt(allplayerpos, level));
    show(entryAt(Allevels, level));
    if (levelnotext) levelnotext->setText(std::to_string(level));
    if (playerobject) {
        if (const auto* player = playerobject->get<playermodetwoscript>()) player->showChances();
    }
}

void ModeTwoController::applySettings() {
    // The music object is looked up by tag and must be found before setMusicVolume uses it.
    // Driving asks for 0.5, the panels for 1.0, and resumebtn goes back to 0.5.
    bgmusicsource = runtime().findWithTag("bgmusic");
    setMusicVolume(musicVolume(0.5f));
    steps::setVolume(collisionsound, saved::settingVolume(runtime().prefs(), saved::kSound));
}

// ---- results ----------------------------------------------------------------

void ModeTwoController::update() {
    // Failure is taken first: if both signals are up in the same frame, it sets flagcheckonce and
    // the completion is passed over.
    takeFailure();
    takeCompletion();
}

void ModeTwoController::takeFailure() {
    // Nothing here puts flagcheckonce back to false, so a run yields one result, and a signal
    // raised later stays up until the next start clears it.
    if (!failflag || flagcheckonce) return;
    failflag = false;
    flagcheckonce = true;
    startSequence("delayF", delayF());
    show(adloading);
}

void ModeTwoController::takeCompletion() {
    if (!compflag || flagcheckonce) return;
    compflag = false;
    flagcheckonce = true;
    play(completesound);
    confetti.burst(currentLevel());
    // Stars for the bollard chances the run used; this mode pays no cash.
    const int stars = MissionResult::starsFor(playermodetwoscript::kChances, playermodetwoscript::countercollision);
    // The stars are worked out and handed over at once, so chances lost during the one-second wait
    // do not change them.
    if (resultcard) resultcard->runCompleted(saved::modeTwoLevelStars, currentLevel(), stars, std::nullopt);
    startSequence("delayC", delayC());
    show(adloading);
}

cs::Sequence ModeTwoController::delayF() {
    co_await cs::waitSeconds(1.0);
    setMusicVolume(musicVolume(1.0f));
    hide(adloading);
    show(failpannel);
}

cs::Sequence ModeTwoController::delayC() {
    co_await cs::waitSeconds(1.0);
    setMusicVolume(musicVolume(1.0f));
    // The unlock is made before the panel and its next button appear, and so before any scene load
    // that button can cause.
    saved::openNextLevel(runtime().prefs(), saved::kModeTwoLevelOpen, currentLevel(), levelCount_);
    hide(adloading);
    show(compannel);
    // The last level has no level after it, so the next button gives way to nextmode. With a count
    // of 10, that happens at level 10 alone.
    if (currentLevel() == levelCount_) {
        hide(nextbutton);
        show(nextmode);
    }
}

// ---- pause and leaving ------------------------------------------------------

void ModeTwoController::puasebtn() {
    startSequence("delayP", delayP());
    show(adloading);
}

cs::Sequence ModeTwoController::delayP() {
    // The pause panel and the louder music come a second after the press, with adloading shown in
    // between.
    co_await cs::waitSeconds(1.0);
    setMusicVolume(musicVolume(1.0f));
    hide(adloading);
    show(pausepannel);
}

void ModeTwoController::resumebtn() {
    setMusicVolume(musicVolume(0.5f));
    hide(pausepannel);
}

// Reloads at once with the saved level unchanged; start then refills the chances and clears the
// signals.
void ModeTwoController::replay() { runtime().loadScene("ModeTwo"); }

void ModeTwoController::levels() { runtime().loadScene("LevelSelection"); }

void ModeTwoController::nexttomode() {
    show(loadingpannel);
    runtime().loadScene("LevelSelection");
}

// One way out at a time: a second press of home or next while one is under
// way would run a second sequence (and a second next would skip a level).
bool ModeTwoController::startLeaving() {
    // Nothing sets leaving_ back, because both sequences it guards end by loading a scene.
    if (leaving_) return false;
    leaving_ = true;
    show(adloading);
    return true;
}

void ModeTwoController::home() {
    if (startLeaving()) startSequence("delayH", delayH());
}

cs::Sequence ModeTwoController::delayH() {
    // The menu loads 4 s after the press: 1 s with adloading shown, then 1 + 2 s with
    // loadingpannel.
    co_await cs::waitSeconds(1.0);
    hide(adloading);
    show(loadingpannel);
    co_await cs::waitSeconds(1.0);
    co_await cs::waitSeconds(2.0);
    runtime().loadScene("MainMenu");
}

void ModeTwoController::next() {
    if (startLeaving()) startSequence("delayN", delayN());
}

cs::Sequence ModeTwoController::delayN() {
    // The number is saved before the load because the reopened scene reads its level from it: from
    // level 3, 4 is stored, and ModeTwo opens there if it fits the arrays.
    co_await cs::waitSeconds(1.0);
    // From the level in force, so a damaged saved number moves on from level 1.
    runtime().prefs().setInt(saved::kModeTwoLevel, currentLevel() + 1);
    hide(adloading);
    show(loadingpannel);
    co_await cs::waitSeconds(1.0);
    co_await cs::waitSeconds(2.0);
    runtime().loadScene("ModeTwo");
}

// ---- in-level controls ------------------------------------------------------

// This mode keeps whatever control layout the player drives with.
void ModeTwoController::changecontrol(const std::string& /*name*/) { steerflag = !steerflag; }

void ModeTwoController::reveralaram() { play(reversealaram); }

void ModeTwoController::reveralaramoff() {
    if (reversealaram) reversealaram->stop();
}

void ModeTwoController::gerarchanger() {
    // With gearup true, a press makes it false, hides gerarupbtn and shows geardownbtn; the next
    // press swaps them back.
    gearup = !gearup;
    show(gerarupbtn, gearup);
    show(geardownbtn, !gearup);
}

// ---- links ------------------------------------------------------------------

void ModeTwoController::promoSlotA() { promos.open(runtime(), 0, "ModeTwoController"); }
// Slots A to E hand over positions 0 to 4.
void ModeTwoController::promoSlotB() { promos.open(runtime(), 1, "ModeTwoController"); }
void ModeTwoController::promoSlotC() { promos.open(runtime(), 2, "ModeTwoController"); }
void ModeTwoController::promoSlotD() { promos.open(runtime(), 3, "ModeTwoController"); }
void ModeTwoController::promoSlotE() { promos.open(runtime(), 4, "ModeTwoController"); }

// ---- saved level ------------------------------------------------------------

int ModeTwoController::currentLevel() const {
    // Only the arrays openLevel indexes are measured; the length of allfloors has no say.
    return savedLevel_.inForce(runtime().prefs(), levelCount_,
                               {Allevels.size(), allplayerpos.size(), playervehicle.size()});
}

// ---- small steps ------------------------------------------------------------

float ModeTwoController::musicVolume(float onVolume) const {
    return saved::settingVolume(runtime().prefs(), saved::kMusic, onVolume);
}

// The music is held as a scene object, not as an audio source, hence the object variant of the
// volume step.
void ModeTwoController::setMusicVolume(float volume) const { steps::setObjectVolume(bgmusicsource, volume); }
