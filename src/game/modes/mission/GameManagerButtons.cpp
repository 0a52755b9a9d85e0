// The parking controller's buttons: pause and resume, the ways out of the
// level (replay, home, level list, next level, next mode), the choice of
// controls and gear, and the promotion links.
#include "game/modes/mission/GameManager.h"

#include "game/core/SavedKeys.h"
#include "game/modes/DrivingModeSteps.h"
#include "game/modes/mission/MissionSupport.h"
#include "platform/Ads.h"
#include "platform/App.h"
#include "platform/Audio.h"
#include "platform/Preferences.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"

namespace {

using mission::hide;
using mission::play;
using mission::show;
using cs::BannerCorner;

}  // namespace

// ---- pause and leaving ------------------------------------------------------

void GameManager::puasebtn() {
    // The pause panel is not shown here but handed to delayP(), with adloading up in the meantime.
    // The car is frozen because the scene keeps running behind the panel.
    startSequence("delayP", delayP());
    show(adloading);
    hide(allcontrol);
    setSky(skybox);
    show(cutscene);
    hide(drivecamera);
    freezeVehicle(true);
}

cs::Sequence GameManager::delayP() { return driving::pauseBehindAd(runtime(), bgmusicsource, adloading, pausepannel); }

// Undoes puasebtn(): the driving sky, the music at 0.2, the camera and the controls come back
// before the car is released as the last step.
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

// The saved level is left alone, so the same level opens again; awake() then clears the class-wide
// signals, which outlive the scene.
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

// Only the panel, the sky and the banner change at once; the saved level is raised later, in
// delayN().
void GameManager::next() {
    show(loadingpannel);
    startSequence("delayN", delayN());
    setSky(skybox1);
    runtime().ads().hideBanner(BannerCorner::BottomLeft);
}

// Waits four seconds in all: one before the level is raised, one before the banners and two before
// the reload. From level 3 the saved number becomes 4, which openLevel() reads in the new scene.
// On the last level delayC() hides nextbutton, so that button does not lead here.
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
    // Kept for changecontrol(), which asks for the opposite of the last choice.
    steerflag = steering;
    driving::chooseControls(runtime(), steering);
}

void GameManager::changecontrol() { setControl(!steerflag); }
void GameManager::steeringC() { setControl(true); }
void GameManager::buttonsC() { setControl(false); }

// Changes the buttons only and does not shift the car. From the initial true, the first call hides
// gerarupbtn and shows geardownbtn. followGear() relies on this being a plain toggle.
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
