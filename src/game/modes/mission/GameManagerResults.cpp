// The parking controller's results: a failure once the last chance is
// spent, a completion once the car stands parked, and the panels that follow
// each a beat later, behind an interstitial.
#include "game/modes/mission/GameManager.h"

#include "game/core/SavedKeys.h"
#include "game/modes/mission/MissionResult.h"
#include "game/modes/mission/MissionSupport.h"
#include "platform/Ads.h"
#include "platform/Preferences.h"
#include "platform/Runtime.h"

namespace {

using mission::hide;
using mission::play;
using mission::show;
using cs::BannerCorner;

}  // namespace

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

void GameManager::replayonce() {
    startSequence("delayF", delayF());
    showOverlay();
    setSky(skybox);
}
