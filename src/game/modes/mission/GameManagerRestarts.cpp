// The parking controller's restarts: the 3-2-1-GO countdown that opens a
// level and follows every crash, and where it puts the car when it ends (the
// level's start or the latest checkpoint passed).
#include "game/modes/mission/GameManager.h"

#include <string>

#include "game/modes/mission/CheckPointScript.h"
#include "game/modes/mission/Checkpoint3.h"
#include "game/modes/mission/CrashFeedback.h"
#include "game/modes/mission/FinishGameScript.h"
#include "game/modes/mission/MissionSupport.h"
#include "game/modes/mission/PlayerScript.h"
#include "game/modes/mission/checkpoint1.h"
#include "game/modes/mission/checkpoint2.h"
#include "platform/SceneObject.h"

namespace {

using mission::hide;
using mission::play;
using mission::show;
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

// One beat of the countdown: the figure on screen gives way to the next,
// with its sound.
void nextBeat(cs::SceneObject* shown, cs::SceneObject* next, cs::AudioSource* sound) {
    hide(shown);
    show(next);
    play(sound);
}

}  // namespace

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

cs::Sequence GameManager::chancebcheckpdelay() { return countdown(RestartPoint::LevelStart); }
cs::Sequence GameManager::chancedelay() { return countdown(RestartPoint::First); }
cs::Sequence GameManager::chance2delay() { return countdown(RestartPoint::Second); }
cs::Sequence GameManager::chance3delay() { return countdown(RestartPoint::Third); }

cs::Sequence GameManager::countdown(RestartPoint point) {
    co_await cs::waitSeconds(1.0);
    nextBeat(text3, text2, coundsound);
    co_await cs::waitSeconds(1.0);
    nextBeat(text2, text1, coundsound);
    co_await cs::waitSeconds(1.0);
    nextBeat(text1, go, gosound);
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

cs::Sequence GameManager::delayfortut() {
    co_await cs::waitSeconds(3.0);
    startSequence("chancebcheckpdelay", chancebcheckpdelay());
    hide(gametutpannel);
    show(chancepannel);
    play(coundsound);
    show(entryAt(Allevels, currentLevel()));
}
