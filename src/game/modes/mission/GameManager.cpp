// The parking controller's fields and frame: what the scene hands it, how a
// level opens, and the order in which each frame's signals are taken. Beside
// it: GameManagerResults.cpp (failure and completion), GameManagerRestarts.cpp
// (the countdown and where a crash sends the car) and GameManagerButtons.cpp.
#include "game/modes/mission/GameManager.h"

#include "game/core/SavedKeys.h"
#include "game/core/SceneSteps.h"
#include "game/modes/DrivingModeSteps.h"
#include "game/modes/mission/CountdownFlyover.h"
#include "game/modes/mission/CrashFeedback.h"
#include "game/modes/mission/FinishGameScript.h"
#include "game/modes/mission/MissionResult.h"
#include "game/modes/mission/MissionSupport.h"
#include "platform/Ads.h"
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

}  // namespace

// These strings are the names the members are declared under for the scene, so their odd spelling
// has to stay. Instance and the two signals go through shared() because they belong to the class.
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

    // startSequence() is called with these same names, so a name changed here has to change at its
    // calls too.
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
    // Comes before start(), because openLevel() and the other users of currentLevel() measure the
    // saved number against this count.
    levelCount_ = LevelCounts::load(runtime()).parking;
    show(allgamedata);
    claimInstance();
    // The signals are class-wide: one raised in the last level (a second
    // parking after its result) must not finish or fail this one.
    failflag = false;
    compflag = false;
}

// The opening countdown is started directly and not through restartAt(), so it costs no chance:
// with the default of 2, totalchances is still 2 when the car is released.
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
    // totalchances counts the restarts left and the label counts tries, so 2 shows as X3. The
    // first crash makes restartAt() write X2 and lower the count to 1, the second X1 and 0; the
    // next crash is the failure.
    setChanceText(totalchances + 1);
}

// While the opening countdown runs, the view flies from the start to the
// bay: the player sees the goal before driving.
void GameManager::flyOverTheLevel() const {
    if (!flyover) return;
    const FinishGameScript* finish = FinishGameScript::finishGSinstance;
    // The 4 matches countdown(), which waits four times one second before it releases the car.
    // With no finish registered, the flight gets a null end point.
    flyover->fly(entryAt(allplayerpos, currentLevel()), finish ? &finish->object() : nullptr, 4.0f);
}

void GameManager::applySettings() {
    // Replaces whatever the field held, and has to come before setMusicVolume(), which acts on
    // this object.
    bgmusicsource = runtime().findWithTag("bgmusic");
    setMusicVolume(musicVolume(0.2f));
    if (collisionsound) collisionsound->setVolume(saved::settingVolume(runtime().prefs(), saved::kSound));
    driving::applySavedControls(runtime());
}

void GameManager::update() {
    if (cs::Material* sky = runtime().render().sky())
        sky->setFloat("_Rotation", static_cast<float>(runtime().time()));
    // With no restart left, replayinlevelbutton gives way to replaybutton, and the flag makes the
    // swap happen once. A crash that spends the last restart is handled further down, so the swap
    // follows in the next update().
    if (totalchances == 0 && totalchanceboolonce) {
        totalchanceboolonce = false;
        hide(replayinlevelbutton);
        show(replaybutton);
    }
    followGear();
    // Has to run before dispatchCrash(), because both read failflag. With totalchances at 0 this
    // step takes the crash and lowers the flag, so no restart follows. The other way round,
    // restartAt() would lower the flag and take totalchances to -1, and the test for exactly 0
    // would no longer match. A parking signalled in the same frame as the final crash is dropped,
    // since flagcheckonce is set by the time handleCompletion() looks.
    handleFailure();
    dispatchCrash();
    handleCompletion();
}

// The keyboard and the gamepad change gear on their own (reverse from a
// standstill); the gear buttons and the reverse alarm follow the car.
void GameManager::followGear() {
    const cs::SceneObject* vehicle = currentVehicleObject();
    const auto* car = vehicle ? vehicle->get<cs::CarController>() : nullptr;
    // Null without a vehicle or without a car controller on it; the buttons and the alarm then
    // stay as they are.
    if (!car) return;
    const bool forward = car->gear() == cs::Gear::Forward;
    // gearup is the state last shown, so the alarm starts or stops on a change and not in every
    // frame. When the two differ, one flip by gerarchanger() makes them agree: car in reverse,
    // gearup true, and the call makes it false.
    if (forward == gearup) return;
    gerarchanger();
    if (forward) reveralaramoff();
    else reveralaram();
}

// ---- saved level and vehicle ------------------------------------------------

int GameManager::currentLevel() const {
    return savedLevel_.inForce(runtime().prefs(), levelCount_, {Allevels.size(), allplayerpos.size()});
}

int GameManager::currentVehicle() const {
    const int saved = runtime().prefs().getInt(saved::kVehicle);
    // With three vehicles 0 to 2 pass; a saved 5 falls through, is logged and gives 0.
    if (saved >= 0 && saved < static_cast<int>(playervehicle.size())) return saved;
    // A saved 0 gets here only when the list is empty, and is not reported. Remembering the number
    // keeps the warning from repeating, as followGear() asks for the vehicle in every frame; a
    // different bad number is logged again.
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

// The argument is the volume wanted at this moment: 0.2 while driving and after a resume, 1.0 once
// delayC() or delayF() brings up a result.
float GameManager::musicVolume(float onVolume) const {
    return saved::settingVolume(runtime().prefs(), saved::kMusic, onVolume);
}

void GameManager::setMusicVolume(float volume) const { steps::setObjectVolume(bgmusicsource, volume); }

// A missing material leaves the current sky in place. skybox1 is the sky for driving, skybox the
// one for pause and results.
void GameManager::setSky(cs::Material* material) const {
    if (material) runtime().render().setSky(material);
}

void GameManager::setChanceText(int tries) const {
    if (!accidenttext) return;
    std::string text = "X";
    text += std::to_string(tries);
    accidenttext->setText(std::move(text));
}
