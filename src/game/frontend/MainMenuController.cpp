/*
 * Runs the menu screen from saved preferences: start applies the stored music, sound and control
 * choices, and the button handlers change those values and the panels on show. applyMusic and
 * applySound set flag, volume and icons together but save nothing, so start can use them to
 * restore a choice while the handlers save afterwards. The cash total is kept in the preferences;
 * update rewrites the label from there every frame, so code that pays the player just changes the
 * saved value. A finished rewarded video reaches update through the static flag rewardedvedioAd.
 */
#include "game/frontend/MainMenuController.h"

#include "game/core/SavedKeys.h"
#include "game/frontend/LinkSettings.h"
#include "game/frontend/MenuHelpers.h"
#include "game/modes/route/GameManager1.h"
#include "platform/Ads.h"
#include "platform/App.h"
#include "platform/Audio.h"
#include "platform/Fields.h"
#include "platform/Preferences.h"
#include "platform/Render.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"

void MainMenuController::declare(cs::Fields& f) {
    f.field("exitpannel", exitpannel);
    f.field("settingpannel", settingpannel);
    f.field("loadingpannel", loadingpannel);
    f.field("truck", truck);
    f.field("car", car);
    f.field("musicon", musicon);
    f.field("musicoff", musicoff);
    f.field("soundon", soundon);
    f.field("soundoff", soundoff);
    f.field("steeringglow", steeringglow);
    f.field("leftrightglow", leftrightglow);
    f.field("mainpannel", mainpannel);
    f.field("soundoncheck", soundoncheck);
    f.field("musiconcheck", musiconcheck);
    f.field("soundsource", soundsource);
    f.field("bgmusicsource", bgmusicsource);
    // Registered through shared because it is a static member: one value for the class, not one
    // per instance.
    f.shared("rewardedvedioAd", rewardedvedioAd);
    f.field("total_cash", total_cash);
    f.field("FreeMoneyButtons", FreeMoneyButtons);
    f.field("giftsleft", giftsleft);
    f.field("giftsallclaimed", giftsallclaimed);
    f.handler("Play", this, &MainMenuController::Play);
    f.handler("levels", this, &MainMenuController::levels);
    f.handler("setting", this, &MainMenuController::setting);
    f.handler("closesetting", this, &MainMenuController::closesetting);
    f.handler("musiconoff", this, &MainMenuController::musiconoff);
    f.handler("soundonoff", this, &MainMenuController::soundonoff);
    f.handler("steeringcontrol", this, &MainMenuController::steeringcontrol);
    f.handler("leftrightcontrol", this, &MainMenuController::leftrightcontrol);
    f.handler("exit", this, &MainMenuController::exit);
    f.handler("exitno", this, &MainMenuController::exitno);
    f.handler("exityes", this, &MainMenuController::exityes);
    f.handler("rateus", this, &MainMenuController::rateus);
    f.handler("moregames", this, &MainMenuController::moregames);
    f.handler("privacy", this, &MainMenuController::privacy);
    f.handler("Ad", this, &MainMenuController::Ad);
    f.handler("ShowAdFun", this, &MainMenuController::ShowAdFun);
    f.handler("FreeMoneyButton", this, &MainMenuController::FreeMoneyButton);
    f.handler("FreeMoney", this, &MainMenuController::FreeMoney);
    f.sequence("AdsGame", this, &MainMenuController::AdsGame);
}

// ---- opening and frame ----------------------------------------------------

void MainMenuController::start() {
    cs::Runtime& rt = runtime();
    cs::Preferences& prefs = rt.prefs();
    // rateus, moregames and privacy set the time scale to 0, so opening the menu has to put it
    // back to 1.
    rt.setTimeScale(1.0f);
    rt.render().setAmbientMode(cs::AmbientMode::Gradient);
    rt.render().setAmbientColor({1.0f, 1.0f, 1.0f, 1.0f});
    rt.app().setKeepScreenAwake(true);
    // Must come before applyMusic, which sets the volume on the object found here.
    bgmusicsource = menu::findMusic(rt);
    applyMusic(saved::settingOn(prefs, saved::kMusic));
    applySound(saved::settingOn(prefs, saved::kSound));
    // Any nonzero value means steering; 0 means the left and right buttons.
    applyControl(prefs.getInt(saved::kControl) != 0);
    if (adsOn()) {
        rt.ads().hideBanner(cs::BannerCorner::BottomLeft);
        rt.ads().hideBanner(cs::BannerCorner::BottomRight);
    }
    FreeMoneyButton();
    startSequence("AdsGame", AdsGame());
}

// The sky's rotation value is the running time itself, so it grows by one per second whatever the
// frame rate.
void MainMenuController::update() {
    cs::Runtime& rt = runtime();
    menu::setText(total_cash, std::to_string(rt.prefs().getInt(saved::kCash)));
    if (cs::Material* sky = rt.render().sky()) sky->setFloat("_Rotation", static_cast<float>(rt.time()));
    if (rewardedvedioAd) creditRewardedVideo();
}

// Clearing the flag is what makes one video pay once: update calls this on every frame that finds
// it set, so leaving it set would add 200 each frame.
void MainMenuController::creditRewardedVideo() {
    saved::addCash(runtime().prefs(), kVideoReward);
    rewardedvedioAd = false;
    GameManager1::Claimdouble = false;
}

// Waits before the first swap, so the scene's own picture stays for 2 s; after that car and truck
// alternate, a full round taking 4 s.
cs::Sequence MainMenuController::AdsGame() {
    for (;;) {
        co_await cs::waitSeconds(kPictureSwap);
        menu::show(truck, false);
        menu::show(car, true);
        co_await cs::waitSeconds(kPictureSwap);
        menu::show(truck, true);
        menu::show(car, false);
    }
}

// ---- settings ----------------------------------------------------------------

void MainMenuController::applyMusic(bool on) {
    musiconcheck = on;
    menu::setObjectVolume(bgmusicsource, on ? 1.0f : 0.0f);
    menu::show(musicoff, !on);
    menu::show(musicon, on);
}

void MainMenuController::applySound(bool on) {
    soundoncheck = on;
    menu::setVolume(soundsource, on ? 1.0f : 0.0f);
    menu::show(soundoff, !on);
    menu::show(soundon, on);
}

// Unlike music and sound, the control type has no member flag: the glows show it and the saved
// value is its only record.
void MainMenuController::applyControl(bool steering) {
    menu::show(steeringglow, steering);
    menu::show(leftrightglow, !steering);
}

void MainMenuController::musiconoff() {
    click();
    applyMusic(!musiconcheck);
    // applyMusic has already flipped musiconcheck, so this saves the new state, not the one before
    // the press.
    saved::saveSetting(runtime().prefs(), saved::kMusic, musiconcheck);
}

void MainMenuController::soundonoff() {
    // A volume change reaches a click that is already playing, so the order
    // matters both ways: the press that mutes is heard in full and the source
    // goes silent after it; the press that unmutes makes no sound.
    if (soundoncheck) {
        // click plays only while soundoncheck is true, so it has to run before applySound clears
        // the flag.
        click();
        applySound(false);
        if (soundsource) {
            // applySound(false) has just set the volume to 0, which would cut the click off; full
            // volume returns until muteAfterClick ends it.
            soundsource->setVolume(1.0f);
            startSequence("muteAfterClick", muteAfterClick());
        }
    } else {
        // A click from a quick earlier press may still be playing, and raising the volume would
        // make the rest of it heard.
        if (soundsource) soundsource->stop();
        applySound(true);
    }
    saved::saveSetting(runtime().prefs(), saved::kSound, soundoncheck);
}

// Polls once per frame until the click has ended. The player may have turned sound on again
// meanwhile, so the flag is checked afresh before muting; without that check the source would go
// silent while the menu shows sound as on.
cs::Sequence MainMenuController::muteAfterClick() {
    while (soundsource && soundsource->isPlaying()) co_await cs::nextFrame();
    if (!soundoncheck) menu::setVolume(soundsource, 0.0f);
}

void MainMenuController::steeringcontrol() {
    click();
    applyControl(true);
    runtime().prefs().setInt(saved::kControl, 1);
}

void MainMenuController::leftrightcontrol() {
    click();
    applyControl(false);
    runtime().prefs().setInt(saved::kControl, 0);
}

void MainMenuController::setting() {
    click();
    menu::show(settingpannel, true);
    menu::show(mainpannel, false);
}

void MainMenuController::closesetting() {
    click();
    menu::show(settingpannel, false);
    menu::show(mainpannel, true);
}

// ---- leaving the menu --------------------------------------------------------

void MainMenuController::Play() {
    click();
    menu::show(loadingpannel, true);
    menu::loadIfPresent(runtime(), "carselection", "main menu");
}

void MainMenuController::levels() {
    click();
    // This shortcut skips the mode choice screen, so it saves mode 1 itself, the value
    // Mode_Controller::Modebtn1 would store.
    runtime().prefs().setInt(saved::kMode, 1);
    if (adsOn()) runtime().ads().hideBanner(cs::BannerCorner::BottomLeft);
    menu::loadIfPresent(runtime(), "LevelSelection", "main menu");
}

void MainMenuController::exit() {
    click();
    menu::show(mainpannel, false);
    menu::show(exitpannel, true);
    // The banner belongs to the exit dialog; exitno hides the same corner again.
    if (adsOn()) runtime().ads().showBanner(cs::BannerCorner::BottomLeft);
}

void MainMenuController::exitno() {
    click();
    menu::show(exitpannel, false);
    menu::show(mainpannel, true);
    if (adsOn()) runtime().ads().hideBanner(cs::BannerCorner::BottomLeft);
}

void MainMenuController::exityes() {
    click();
    runtime().app().quit();
}

// ---- links -----------------------------------------------------------------

void MainMenuController::rateus() {
    click();
    cs::Runtime& rt = runtime();
    openSettingLink(rt, LinkSettings::load(rt).ownStorePage(rt), "this game's store page (storeDetailsPage, packageId)");
    rt.setTimeScale(0.0f);
}

void MainMenuController::moregames() {
    click();
    // The temporary LinkSettings lives until the whole call ends, so the reference to its
    // developerPage holds while the link is opened; a reference kept beyond this statement would
    // dangle.
    openSettingLink(runtime(), LinkSettings::load(runtime()).developerPage, "the developer page (developerPage)");
    runtime().setTimeScale(0.0f);
}

void MainMenuController::privacy() {
    click();
    openSettingLink(runtime(), LinkSettings::load(runtime()).privacyPage, "the privacy page (privacyPage)");
    runtime().setTimeScale(0.0f);
}

void MainMenuController::Ad(const std::string& link) { runtime().app().openLink(link); }

// Only starts the video. The reward is paid by update once rewardedvedioAd is set.
void MainMenuController::ShowAdFun() { runtime().ads().showRewardedVideo("rewardedVideo"); }

// ---- free money ------------------------------------------------------------

void MainMenuController::hideFreeMoneyButton(std::size_t k) {
    // The button list comes from the scene and may be shorter than the list of gift keys, hence
    // the bound.
    if (k < FreeMoneyButtons.size()) menu::show(FreeMoneyButtons[k], false);
}

// Entry k of FreeMoneyButtons belongs to entry k of kGiftKeys, so the two lists must keep the same
// order. Buttons are only hidden here, not shown again.
void MainMenuController::FreeMoneyButton() {
    for (std::size_t k = 0; k < saved::kGiftKeys.size(); ++k)
        if (runtime().prefs().getInt(saved::kGiftKeys[k]) == 1) hideFreeMoneyButton(k);
    showGiftsLine();
}

// One gift key that is not 1 is enough to make allTaken false, so exactly one of the two lines is
// on at a time.
void MainMenuController::showGiftsLine() {
    bool allTaken = true;
    for (const std::string_view key : saved::kGiftKeys) allTaken = allTaken && runtime().prefs().getInt(key) == 1;
    menu::show(giftsleft, !allTaken);
    menu::show(giftsallclaimed, allTaken);
}

// money is the index of the gift, not an amount: each gift pays kGiftCash, and an index outside
// the key list is ignored. The key is saved before showGiftsLine because that reads the keys back;
// taking the last gift therefore switches the line at once. The cash and the mark stay whether or
// not the link opens.
void MainMenuController::FreeMoney(int money) {
    if (money < 0 || money >= static_cast<int>(saved::kGiftKeys.size())) return;
    cs::Preferences& prefs = runtime().prefs();
    saved::addCash(prefs, kGiftCash);
    prefs.setInt(saved::kGiftKeys[static_cast<std::size_t>(money)], 1);
    hideFreeMoneyButton(static_cast<std::size_t>(money));
    showGiftsLine();
    openGiftLink(money);
}

// The case numbers follow the order of kGiftKeys, so reordering the keys means reordering these
// links too.
void MainMenuController::openGiftLink(int money) {
    const LinkSettings links = LinkSettings::load(runtime());
    switch (money) {
        case 0: openSettingLink(runtime(), links.videoChannel, "the video channel (videoChannel)"); break;
        case 1: openSettingLink(runtime(), links.socialPage, "the social page (socialPage)"); break;
        case 2:
            openSettingLink(runtime(), links.developerPageEnglish, "the developer page (developerPageEnglish)");
            break;
        default: break;  // the share gift opens nothing
    }
}

// ---- small steps -------------------------------------------------------------

void MainMenuController::click() {
    if (soundoncheck) menu::play(soundsource);
}

// Ads count as on while the saved value is 0. This governs the banners; ShowAdFun does not ask it.
bool MainMenuController::adsOn() { return runtime().prefs().getInt(saved::kRemoveAds) == 0; }
