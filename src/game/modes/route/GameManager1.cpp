/*
 * Opens the saved route level and car when the scene loads, then answers the scene's buttons for
 * pausing, results, reloading, moving on and leaving. awake must load the level count before start
 * asks which level is in force, since both the opened level and the hidden next button depend on
 * it. The preferences carry the level from one load to the next, so moving on means storing a
 * number and loading the scene again. PlayerScript1 reads the level and car through Instance, and
 * update pays for a watched video once Claimdouble is true.
 */
#include "game/modes/route/GameManager1.h"

#include "game/core/LevelCounts.h"
#include "game/core/SavedKeys.h"
#include "game/core/SceneSteps.h"
#include "game/frontend/LevelController.h"
#include "game/frontend/MainMenuController.h"
#include "game/modes/DrivingModeSteps.h"
#include "game/modes/mission/MissionSupport.h"
#include "game/modes/route/PlayerScript1.h"
#include "platform/Ads.h"
#include "platform/App.h"
#include "platform/Audio.h"
#include "platform/Fields.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/Vehicle.h"

namespace {

using cs::BannerCorner;
using steps::hide;
using steps::show;

using mission::entryAt;

constexpr const char* kScene = "GamePlayNewP";

}  // namespace

// The strings are names used again further down: CompleteLevel invokes "Zarvel" by name, and the
// pause and home buttons start "delayP" and "delayH". Renaming one here means renaming it there
// too.
void GameManager1::declare(cs::Fields& f) {
    f.shared("Instance", Instance);
    f.field("pausepannel", pausepannel);
    f.field("loadingpannel", loadingpannel);
    f.field("adloading", adloading);
    f.field("levelCompletepanel", levelCompletepanel);
    f.field("levelFailPanel", levelFailPanel);
    f.field("drivecamera", drivecamera);
    f.field("cutscene", cutscene);
    f.field("allcontrol", allcontrol);
    f.field("steerflag", steerflag);
    f.field("playervehicle", playervehicle);
    f.field("Allevels", Allevels);
    f.field("allgamedata", allgamedata);
    f.field("wind1", wind1);
    f.field("wind2", wind2);
    f.field("wind3", wind3);
    f.field("collisionsound", collisionsound);
    f.field("completesound", completesound);
    f.field("bgmusicsource", bgmusicsource);
    f.shared("Claimdouble", Claimdouble);
    f.field("nextbutton", nextbutton);
    confetti.declare(f);

    f.handler("puasebtn", this, &GameManager1::puasebtn);
    f.handler("resumebtn", this, &GameManager1::resumebtn);
    f.handler("replay", this, &GameManager1::replay);
    f.handler("next", this, &GameManager1::next);
    f.handler("home", this, &GameManager1::home);
    f.handler("levels", this, &GameManager1::levels);
    f.handler("CompleteCall", this, &GameManager1::CompleteCall);
    f.handler("LevelFail", this, &GameManager1::LevelFail);
    f.handler("CompleteLevel", this, &GameManager1::CompleteLevel);
    f.handler("Zarvel", this, &GameManager1::Zarvel);
    f.handler("StartLevel", this, &GameManager1::StartLevel);
    f.handler("ShowAdFun", this, &GameManager1::ShowAdFun);
    f.handler("Ad", this, &GameManager1::Ad);
    f.handler("changecontrol", this, &GameManager1::changecontrol);
    f.handler("steeringC", this, &GameManager1::steeringC);
    f.handler("buttonsC", this, &GameManager1::buttonsC);

    f.sequence("delayP", this, &GameManager1::delayP);
    f.sequence("delayH", this, &GameManager1::delayH);
}

// ---- lifecycle ------------------------------------------------------------

void GameManager1::awake() {
    // Needed first: currentLevel and onLastLevel both work from this count, and start calls them
    // through openLevel.
    levelCount_ = LevelCounts::load(runtime()).route;
    LevelController::Mode2 = true;
    show(allgamedata);
    claimInstance();
}

void GameManager1::start() {
    // CompleteCall and LevelFail set the clock to 0, and replay and next load the scene without
    // starting it again, so each new run does it here.
    runtime().setTimeScale(1.0f);
    openLevel();
    applySettings();
    show(currentVehicleObject());
    runtime().ads().hideBanner(BannerCorner::BottomLeft);
    runtime().ads().hideBanner(BannerCorner::BottomRight);
}

void GameManager1::openLevel() {
    show(entryAt(Allevels, currentLevel()));
    // Past the last level there is nothing to move on to.
    if (onLastLevel()) hide(nextbutton);
}

void GameManager1::applySettings() {
    cs::Runtime& rt = runtime();
    // The tagged object replaces whatever the scene put in this field. It must be found before the
    // volume is set, because setMusicVolume writes to it.
    bgmusicsource = rt.findWithTag("bgmusic");
    setMusicVolume(musicVolume());
    steps::setVolume(collisionsound, saved::settingVolume(rt.prefs(), saved::kSound));
    // steerflag is left as it is: the toggle button keeps its own belief.
    driving::applySavedControls(rt);
}

void GameManager1::update() {
    if (Claimdouble) creditRewardedVideo();
}

// Clearing Claimdouble is what makes one video pay 4000 once; left true, update would pay again on
// the next frame.
void GameManager1::creditRewardedVideo() {
    saved::addCash(runtime().prefs(), kVideoReward);
    Claimdouble = false;
    // Credited here, so the main menu must not pay for the same video.
    MainMenuController::rewardedvedioAd = false;
}

// ---- pause ------------------------------------------------------------------

void GameManager1::puasebtn() {
    startSequence("delayP", delayP());
    show(adloading);
    hide(allcontrol);
    hide(drivecamera);
    freezeVehicle(true);
}

cs::Sequence GameManager1::delayP() { return driving::pauseBehindAd(runtime(), bgmusicsource, adloading, pausepannel); }

void GameManager1::resumebtn() {
    // Read from the preferences again, so a volume saved during the pause takes effect on
    // resuming.
    setMusicVolume(musicVolume());
    hide(pausepannel);
    show(allcontrol);
    show(drivecamera);
    runtime().ads().hideBanner(BannerCorner::BottomLeft);
    freezeVehicle(false);
}

// ---- results ----------------------------------------------------------------

void GameManager1::CompleteCall() {
    runtime().setTimeScale(0.0f);
    show(levelCompletepanel);
    // LevelFail stores nothing, so only a finished level is marked. PlayerScript1::finishLevel
    // also marks the level as done; both write 1, so the repeat changes nothing.
    runtime().prefs().setInt(saved::routeLevelDone(currentLevel()), 1);
}

void GameManager1::LevelFail() {
    runtime().setTimeScale(0.0f);
    show(levelFailPanel);
}

void GameManager1::CompleteLevel() {
    show(loadingpannel);
    runtime().ads().showInterstitial();
    // The result panels froze the game, and only an interstitial that sends
    // the app to the background would unfreeze it on the way back. Running
    // the clock again here makes the reload come whether or not an ad shows.
    if (runtime().timeScale() == 0.0f) runtime().setTimeScale(1.0f);
    // Zarvel loads this same scene. The saved level is not touched here, so the level just played
    // opens again.
    invoke("Zarvel", 1.5);
}

// Called by PlayerScript1 at the finish. It only sets off the effect; saving and panels are left
// to the caller.
void GameManager1::celebrate() const { confetti.burst(currentLevel()); }

void GameManager1::Zarvel() { runtime().loadScene(kScene); }

// ---- leaving ------------------------------------------------------------------

void GameManager1::replay() {
    runtime().loadScene(kScene);
    runtime().ads().hideBanner(BannerCorner::BottomLeft);
}

void GameManager1::next() {
    if (onLastLevel()) {
        // There is no level after the last one: back to the list instead.
        levels();
        return;
    }
    // The new number must be stored before the scene loads, because the next controller reads it
    // in openLevel. With level 3 in force, 4 is stored and then opened.
    show(loadingpannel);
    // From the level in force, so a damaged saved number moves on from level 1.
    runtime().prefs().setInt(saved::kCurrentRouteLevel, currentLevel() + 1);
    runtime().loadScene(kScene);
    runtime().ads().hideBanner(BannerCorner::BottomLeft);
}

void GameManager1::home() {
    // One way home is enough: further presses while it runs change nothing.
    if (leavingHome_) return;
    leavingHome_ = true;
    startSequence("delayH", delayH());
    show(drivecamera);
    runtime().ads().hideBanner(BannerCorner::BottomLeft);
}

cs::Sequence GameManager1::delayH() { return driving::leaveForMainMenu(runtime(), loadingpannel); }

void GameManager1::levels() {
    runtime().ads().hideBanner(BannerCorner::BottomLeft);
    runtime().loadScene("LevelSelection");
}

// ---- zones, videos and links -------------------------------------------------

void GameManager1::StartLevel() {
    // With no live zone handler the press does nothing; otherwise LevelStart decides from the zone
    // the car is in.
    if (PlayerScript1* zones = PlayerScript1::Instance) zones->LevelStart();
}

// Only asks for the video. The cash is paid later, when update finds Claimdouble true.
void GameManager1::ShowAdFun() { runtime().ads().showRewardedVideo("rewardedVideo"); }

void GameManager1::Ad(const std::string& link) { runtime().app().openLink(link); }

// ---- controls ---------------------------------------------------------------

void GameManager1::setControl(bool steering) {
    // changecontrol flips this flag, not the saved setting: from true, its first press chooses the
    // buttons and its second the steering.
    steerflag = steering;
    driving::chooseControls(runtime(), steering);
}

void GameManager1::changecontrol() { setControl(!steerflag); }
void GameManager1::steeringC() { setControl(true); }
void GameManager1::buttonsC() { setControl(false); }

// ---- saved level and vehicle ------------------------------------------------

int GameManager1::currentLevel() const {
    return savedLevel_.inForce(runtime().prefs(), levelCount_, {Allevels.size()});
}

int GameManager1::currentVehicle() const {
    const int saved = runtime().prefs().getInt(saved::kVehicle);
    // Vehicles count from 0, so with five cars 0 to 4 pass, while 5 and -1 fall back to vehicle 0.
    // An empty list also ends in 0, so the result alone does not prove that the entry exists.
    if (saved >= 0 && saved < static_cast<int>(playervehicle.size())) return saved;
    // Callers may ask many times in one scene; remembering the last bad number keeps the log to
    // one line for it.
    if (reportedVehicle_ != saved) {
        reportedVehicle_ = saved;
        cs::logWarning("GameManager1: saved vehicle " + std::to_string(saved) +
                       " is not a vehicle of this scene; using vehicle 0");
    }
    return 0;
}

// Looked up anew at each call, so puasebtn and resumebtn freeze and release the same car as long
// as the saved number stays the same between them.
cs::SceneObject* GameManager1::currentVehicleObject() const { return entryAt(playervehicle, currentVehicle()); }

bool GameManager1::onLastLevel() const {
    // Level numbers index Allevels directly, so 11 entries reach level 10. The smaller limit wins:
    // a count of 12 with 11 entries gives 10, and a count of 8 gives 8.
    const int last = std::min(levelCount_, static_cast<int>(Allevels.size()) - 1);
    return currentLevel() >= last;
}

// ---- small steps ------------------------------------------------------------

void GameManager1::freezeVehicle(bool frozen) const { mission::setFrozen(currentVehicleObject(), frozen); }

float GameManager1::musicVolume() const { return saved::settingVolume(runtime().prefs(), saved::kMusic, 0.2f); }

void GameManager1::setMusicVolume(float volume) const { steps::setObjectVolume(bgmusicsource, volume); }
