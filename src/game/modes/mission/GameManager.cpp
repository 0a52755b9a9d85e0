#include "game/modes/mission/GameManager.h"

#include "game/core/SavedKeys.h"
#include "game/core/SceneSteps.h"
#include "game/modes/DrivingModeSteps.h"
#include "game/modes/mission/CheckPointScript.h"
#include "game/modes/mission/Checkpoint3.h"
#include "game/modes/mission/CountdownFlyover.h"
#include "game/modes/mission/CrashFeedback.h"
#include "game/modes/mission/FinishGameScript.h"
#include "game/modes/mission/MissionResult.h"
#include "game/modes/mission/MissionSupport.h"
#include "game/modes/mission/PlayerScript.h"
#include "game/modes/mission/checkpoint1.h"
#include "game/modes/mission/checkpoint2.h"
#include "platform/Ads.h"
#include "platform/App.h"
#include "platform/Audio.h"
#include "platform/Fields.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Render.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"
#include "platform/Vehicle.h"

GameManager* GameManager::Instance = nullptr;
bool GameManager::failflag = false;
bool GameManager::compflag = false;

namespace {

using mission::hide;
using mission::play;
using mission::show;
using cs::BannerCorner;
using mission::entryAt;

// Which checkpoints currently count as the latest one passed. A checkpoint
// the level does not have counts as not passed.
struct PassedCheckpoints {
    bool first = false;
    bool second = false;
    bool third = false;
    bool none() const { return !first && !second && !third; }
};

PassedCheckpoints passedCheckpoints() {
    PassedCheckpoints passed;
    if (const auto* c = checkpoint1::checkpointinstance) passed.first = c->checkpointbool;
    if (const auto* c = checkpoint2::checkpoint2instance) passed.second = c->checkpoint2bool;
    if (const auto* c = Checkpoint3::checkpoint3instance) passed.third = c->checkpoint3bool;
    return passed;
}

}  // namespace

void GameManager::declare(cs::Fields& f) {
    f.shared("Instance", Instance);
    f.field("pausepannel", pausepannel);
    f.field("failpannel", failpannel);
    f.field("compannel", compannel);
    f.field("loadingpannel", loadingpannel);
    f.field("adloading", adloading);
    f.field("gerarupbtn", gerarupbtn);
    f.field("geardownbtn", geardownbtn);
    f.field("drivecamera", drivecamera);
    f.field("cutscene", cutscene);
    f.field("allcontrol", allcontrol);
    f.field("Canvas", Canvas);
    f.field("replayinlevelbutton", replayinlevelbutton);
    f.field("replaybutton", replaybutton);
    f.shared("failflag", failflag);
    f.shared("compflag", compflag);
    f.field("flagcheckonce", flagcheckonce);
    f.field("steerflag", steerflag);
    f.field("gearup", gearup);
    f.field("steeringbool", steeringbool);
    f.field("totalchanceboolonce", totalchanceboolonce);
    f.field("Allevels", Allevels);
    f.field("allplayerpos", allplayerpos);
    f.field("playervehicle", playervehicle);
    f.field("allgamedata", allgamedata);
    f.field("nextbutton", nextbutton);
    f.field("nextmode", nextmode);
    f.field("playerposition", playerposition);
    f.field("chancepannel", chancepannel);
    f.field("text3", text3);
    f.field("text2", text2);
    f.field("text1", text1);
    f.field("go", go);
    f.field("gametutpannel", gametutpannel);
    f.field("wind1", wind1);
    f.field("wind2", wind2);
    f.field("wind3", wind3);
    f.field("levelnotext", levelnotext);
    f.field("accidenttext", accidenttext);
    f.field("collisionsound", collisionsound);
    f.field("btnclick", btnclick);
    f.field("reversealaram", reversealaram);
    f.field("completesound", completesound);
    f.field("coundsound", coundsound);
    f.field("gosound", gosound);
    f.field("bgmusicsource", bgmusicsource);
    f.field("skybox", skybox);
    f.field("skybox1", skybox1);
    f.field("totalchances", totalchances);
    f.field("crashfeedback", crashfeedback);
    f.field("flyover", flyover);
    f.field("resultcard", resultcard);
    promos.declare(f);

    f.handler("puasebtn", this, &GameManager::puasebtn);
    f.handler("resumebtn", this, &GameManager::resumebtn);
    f.handler("replay", this, &GameManager::replay);
    f.handler("replayonce", this, &GameManager::replayonce);
    f.handler("replayinlevel", this, &GameManager::replayinlevel);
    f.handler("home", this, &GameManager::home);
    f.handler("levels", this, &GameManager::levels);
    f.handler("next", this, &GameManager::next);
    f.handler("nexttomode", this, &GameManager::nexttomode);
    f.handler("changecontrol", this, &GameManager::changecontrol);
    f.handler("steeringC", this, &GameManager::steeringC);
    f.handler("buttonsC", this, &GameManager::buttonsC);
    f.handler("gerarchanger", this, &GameManager::gerarchanger);
    f.handler("reveralaram", this, &GameManager::reveralaram);
    f.handler("reveralaramoff", this, &GameManager::reveralaramoff);
    f.handler("promoSlotA", this, &GameManager::promoSlotA);
    f.handler("promoSlotB", this, &GameManager::promoSlotB);
    f.handler("promoSlotC", this, &GameManager::promoSlotC);
    f.handler("promoSlotD", this, &GameManager::promoSlotD);
    f.handler("promoSlotE", this, &GameManager::promoSlotE);
    f.handler("Ad", this, &GameManager::Ad);

    f.sequence("chancebcheckpdelay", this, &GameManager::chancebcheckpdelay);
    f.sequence("chancedelay", this, &GameManager::chancedelay);
    f.sequence("chance2delay", this, &GameManager::chance2delay);
    f.sequence("chance3delay", this, &GameManager::chance3delay);
    f.sequence("delayC", this, &GameManager::delayC);
    f.sequence("delayF", this, &GameManager::delayF);
    f.sequence("delayP", this, &GameManager::delayP);
    f.sequence("delayH", this, &GameManager::delayH);
    f.sequence("delayN", this, &GameManager::delayN);
    f.sequence("delayfortut", this, &GameManager::delayfortut);
}

// ---- lifecycle ------------------------------------------------------------

void GameManager::awake() {
    levelCount_ = LevelCounts::load(runtime()).parking;
    show(allgamedata);
    claimInstance();
    // The signals are class-wide: one raised in the last level (a second
    // parking after its result) must not finish or fail this one.
    failflag = false;
    compflag = false;
}

void GameManager::start() {
    startSequence("chancebcheckpdelay", chancebcheckpdelay());
    show(chancepannel);
    play(coundsound);
    openLevel();
    flyOverTheLevel();
    applySettings();
    runtime().ads().hideBanner(BannerCorner::BottomLeft);
    runtime().ads().hideBanner(BannerCorner::BottomRight);
    setSky(skybox1);
}

void GameManager::openLevel() {
    const int level = currentLevel();
    show(entryAt(Allevels, level));
    if (levelnotext) levelnotext->setText(std::to_string(level));
    setChanceText(totalchances + 1);
}

// While the opening countdown runs, the view flies from the start to the
// bay: the player sees the goal before driving.
void GameManager::flyOverTheLevel() const {
    if (!flyover) return;
    const FinishGameScript* finish = FinishGameScript::finishGSinstance;
    flyover->fly(entryAt(allplayerpos, currentLevel()), finish ? &finish->object() : nullptr, 4.0f);
}

void GameManager::applySettings() {
    bgmusicsource = runtime().findWithTag("bgmusic");
    setMusicVolume(musicVolume(0.2f));
    if (collisionsound) collisionsound->setVolume(saved::settingVolume(runtime().prefs(), saved::kSound));
    driving::applySavedControls(runtime());
}

void GameManager::update() {
    if (cs::Material* sky = runtime().render().sky())
        sky->setFloat("_Rotation", static_cast<float>(runtime().time()));
    if (totalchances == 0 && totalchanceboolonce) {
        totalchanceboolonce = false;
        hide(replayinlevelbutton);
        show(replaybutton);
    }
    followGear();
    handleFailure();
    dispatchCrash();
    handleCompletion();
}

// The keyboard and the gamepad change gear on their own (reverse from a
// standstill); the gear buttons and the reverse alarm follow the car.
void GameManager::followGear() {
    const cs::SceneObject* vehicle = currentVehicleObject();
    const auto* car = vehicle ? vehicle->get<cs::CarController>() : nullptr;
    if (!car) return;
    const bool forward = car->gear() == cs::Gear::Forward;
    if (forward == gearup) return;
    gerarchanger();
    if (forward) reveralaramoff();
    else reveralaram();
}

// ---- results ----------------------------------------------------------------

void GameManager::handleFailure() {
    if (!failflag || flagcheckonce || totalchances != 0) return;
    failflag = false;
    explainCrash(0);
    setChanceText(totalchances + 1);
    flagcheckonce = true;
    startSequence("delayF", delayF());
    showOverlay();
    setSky(skybox);
}

void GameManager::dispatchCrash() {
    if (!failflag) return;
    // Several latest-checkpoint flags: the earliest wins (a skipped second
    // checkpoint leaves the first and the third set).
    const PassedCheckpoints passed = passedCheckpoints();
    explainCrash(totalchances);
    if (passed.none()) restartAt(RestartPoint::LevelStart, true);
    else if (passed.first) restartAt(RestartPoint::First, true);
    else if (passed.second) restartAt(RestartPoint::Second, true);
    else restartAt(RestartPoint::Third, true);
}

void GameManager::handleCompletion() {
    if (!compflag) return;
    // Once the level has its result, a later parking (the car released by a
    // resume and parked again) counts for nothing.
    compflag = false;
    if (flagcheckonce) return;
    flagcheckonce = true;
    play(completesound);
    startSequence("delayC", delayC());
    showOverlay();
    saved::addCash(runtime().prefs(), kCompletionCash);
    if (resultcard) resultcard->levelCompleted(currentLevel(), totalchances, kCompletionCash);
    setSky(skybox);
}

void GameManager::showOverlay() {
    show(adloading);
    show(cutscene);
    hide(drivecamera);
}

cs::Sequence GameManager::delayC() {
    co_await cs::waitSeconds(1.0);
    setMusicVolume(musicVolume(1.0f));
    cs::Preferences& prefs = runtime().prefs();
    const int level = currentLevel();
    saved::openNextLevel(prefs, saved::kParkingLevelOpen, level, levelCount_);
    runtime().ads().showInterstitial();
    hide(adloading);
    runtime().ads().showInterstitial();
    show(compannel);
    prefs.setInt(saved::parkingLevelDone(level), 1);
    hide(allcontrol);
    if (level == levelCount_) hide(nextbutton);
}

cs::Sequence GameManager::delayF() {
    co_await cs::waitSeconds(1.0);
    setMusicVolume(musicVolume(1.0f));
    runtime().ads().showInterstitial();
    co_await cs::waitSeconds(0.5);
    runtime().ads().showBanner(BannerCorner::BottomLeft);
    hide(adloading);
    show(failpannel);
    hide(allcontrol);
}

// ---- countdown and restarts -------------------------------------------------

cs::Sequence GameManager::chancebcheckpdelay() { return countdown(RestartPoint::LevelStart); }
cs::Sequence GameManager::chancedelay() { return countdown(RestartPoint::First); }
cs::Sequence GameManager::chance2delay() { return countdown(RestartPoint::Second); }
cs::Sequence GameManager::chance3delay() { return countdown(RestartPoint::Third); }

cs::Sequence GameManager::countdown(RestartPoint point) {
    co_await cs::waitSeconds(1.0);
    hide(text3);
    show(text2);
    play(coundsound);
    co_await cs::waitSeconds(1.0);
    hide(text2);
    show(text1);
    play(coundsound);
    co_await cs::waitSeconds(1.0);
    hide(text1);
    show(go);
    play(gosound);
    co_await cs::waitSeconds(1.0);
    hide(go);
    hide(chancepannel);
    show(text3);
    cs::SceneObject* vehicle = currentVehicleObject();
    show(vehicle);
    mission::setFrozen(vehicle, false);
    show(Canvas);
    placeVehicle(point);
}

void GameManager::placeVehicle(RestartPoint point) const {
    const cs::SceneObject* marker = nullptr;
    if (point == RestartPoint::LevelStart) {
        marker = entryAt(allplayerpos, currentLevel());
    } else if (const CheckPointScript* holder = CheckPointScript::CheckPointScriptobject) {
        marker = entryAt(holder->AllCheckpoints, static_cast<int>(point));
    }
    mission::placeOn(currentVehicleObject(), marker);
}

void GameManager::restartAt(RestartPoint point, bool beep) {
    failflag = false;
    switch (point) {
        case RestartPoint::LevelStart: startSequence("chancebcheckpdelay", chancebcheckpdelay()); break;
        case RestartPoint::First: startSequence("chancedelay", chancedelay()); break;
        case RestartPoint::Second: startSequence("chance2delay", chance2delay()); break;
        case RestartPoint::Third: startSequence("chance3delay", chance3delay()); break;
    }
    show(chancepannel);
    if (beep) play(coundsound);
    freezeVehicle(true);
    hide(Canvas);
    restoreDrivingCamera();
    setChanceText(totalchances);
    --totalchances;
}

void GameManager::explainCrash(int triesLeft) const {
    if (!crashfeedback) return;
    cs::SceneObject* vehicle = currentVehicleObject();
    auto* script = vehicle ? vehicle->get<PlayerScript>() : nullptr;
    crashfeedback->report(script ? script->lastCrashVolume : std::string(), triesLeft);
    // Told once: a crash signalled by anything else is not this volume's.
    if (script) script->lastCrashVolume.clear();
}

// A restart drives on with the chase camera, whatever the approach to the
// bay had switched to.
void GameManager::restoreDrivingCamera() const {
    if (const FinishGameScript* finish = FinishGameScript::finishGSinstance) hide(finish->staticcamra);
    show(drivecamera);
}

void GameManager::replayinlevel() {
    // Not exclusive: every test that holds restarts (and costs a chance).
    const PassedCheckpoints passed = passedCheckpoints();
    if (passed.none()) restartAt(RestartPoint::LevelStart, false);
    if (passed.first) restartAt(RestartPoint::First, false);
    if (passed.second) restartAt(RestartPoint::Second, false);
    if (passed.third) restartAt(RestartPoint::Third, false);
}

void GameManager::replayonce() {
    startSequence("delayF", delayF());
    showOverlay();
    setSky(skybox);
}

cs::Sequence GameManager::delayfortut() {
    co_await cs::waitSeconds(3.0);
    startSequence("chancebcheckpdelay", chancebcheckpdelay());
    hide(gametutpannel);
    show(chancepannel);
    play(coundsound);
    show(entryAt(Allevels, currentLevel()));
}

// ---- pause and leaving ------------------------------------------------------

void GameManager::puasebtn() {
    startSequence("delayP", delayP());
    show(adloading);
    hide(allcontrol);
    setSky(skybox);
    show(cutscene);
    hide(drivecamera);
    freezeVehicle(true);
}

cs::Sequence GameManager::delayP() { return driving::pauseBehindAd(runtime(), bgmusicsource, adloading, pausepannel); }

void GameManager::resumebtn() {
    setSky(skybox1);
    setMusicVolume(musicVolume(0.2f));
    for (cs::SceneObject* o : {pausepannel, wind1, wind2, wind3, cutscene}) hide(o);
    show(drivecamera);
    show(allcontrol);
    runtime().ads().hideBanner(BannerCorner::BottomLeft);
    setSky(skybox1);
    freezeVehicle(false);
}

void GameManager::replay() {
    runtime().loadScene("GamePlay");
    runtime().ads().hideBanner(BannerCorner::BottomLeft);
}

void GameManager::home() {
    startSequence("delayH", delayH());
    hide(cutscene);
    show(drivecamera);
    setSky(skybox1);
    runtime().ads().hideBanner(BannerCorner::BottomLeft);
}

cs::Sequence GameManager::delayH() { return driving::leaveForMainMenu(runtime(), loadingpannel); }

void GameManager::levels() {
    runtime().ads().hideBanner(BannerCorner::BottomLeft);
    runtime().loadScene("LevelSelection");
}

void GameManager::next() {
    show(loadingpannel);
    startSequence("delayN", delayN());
    setSky(skybox1);
    runtime().ads().hideBanner(BannerCorner::BottomLeft);
}

cs::Sequence GameManager::delayN() {
    co_await cs::waitSeconds(1.0);
    // From the level in force, so a damaged saved number moves on from level 1.
    runtime().prefs().setInt(saved::kCurrentLevel, currentLevel() + 1);
    show(loadingpannel);
    co_await cs::waitSeconds(1.0);
    driving::showLeavingBanners(runtime().ads());
    co_await cs::waitSeconds(2.0);
    runtime().loadScene("GamePlay");
}

void GameManager::nexttomode() {
    show(loadingpannel);
    setSky(skybox1);
    runtime().loadScene("LevelSelection");
}

// ---- controls ---------------------------------------------------------------

void GameManager::setControl(bool steering) {
    steerflag = steering;
    driving::chooseControls(runtime(), steering);
}

void GameManager::changecontrol() { setControl(!steerflag); }
void GameManager::steeringC() { setControl(true); }
void GameManager::buttonsC() { setControl(false); }

void GameManager::gerarchanger() {
    gearup = !gearup;
    show(gerarupbtn, gearup);
    show(geardownbtn, !gearup);
}

void GameManager::reveralaram() { play(reversealaram); }

void GameManager::reveralaramoff() {
    if (reversealaram) reversealaram->stop();
}

// ---- links ------------------------------------------------------------------

void GameManager::promoSlotA() { promos.open(runtime(), 0, "GameManager"); }
void GameManager::promoSlotB() { promos.open(runtime(), 1, "GameManager"); }
void GameManager::promoSlotC() { promos.open(runtime(), 2, "GameManager"); }
void GameManager::promoSlotD() { promos.open(runtime(), 3, "GameManager"); }
void GameManager::promoSlotE() { promos.open(runtime(), 4, "GameManager"); }

void GameManager::Ad(const std::string& link) { runtime().app().openLink(link); }

// ---- saved level and vehicle ------------------------------------------------

int GameManager::currentLevel() const {
    return savedLevel_.inForce(runtime().prefs(), levelCount_, {Allevels.size(), allplayerpos.size()});
}

int GameManager::currentVehicle() const {
    const int saved = runtime().prefs().getInt(saved::kVehicle);
    if (saved >= 0 && saved < static_cast<int>(playervehicle.size())) return saved;
    if (saved != 0 && reportedVehicle_ != saved) {
        reportedVehicle_ = saved;
        cs::logWarning("GameManager: saved vehicle " + std::to_string(saved) +
                       " is not a vehicle of this scene; using vehicle 0");
    }
    return 0;
}

cs::SceneObject* GameManager::currentVehicleObject() const { return entryAt(playervehicle, currentVehicle()); }

// ---- small steps ------------------------------------------------------------

void GameManager::freezeVehicle(bool frozen) const { mission::setFrozen(currentVehicleObject(), frozen); }

float GameManager::musicVolume(float onVolume) const {
    return saved::settingVolume(runtime().prefs(), saved::kMusic, onVolume);
}

void GameManager::setMusicVolume(float volume) const { steps::setObjectVolume(bgmusicsource, volume); }

void GameManager::setSky(cs::Material* material) const {
    if (material) runtime().render().setSky(material);
}

void GameManager::setChanceText(int tries) const {
    if (!accidenttext) return;
    std::string text = "X";
    text += std::to_string(tries);
    accidenttext->setText(std::move(text));
}
