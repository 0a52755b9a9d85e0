/*
 * Gates the intro on a saved consent value: start() goes straight on when it is 1 and otherwise
 * returns, leaving it to the accept press to save the value and carry on. Both routes hide the
 * panel, start the same sequence and ask for the banners, and the sequence ends by asking for the
 * main menu.
 */
#include "game/frontend/splashcontroller.h"

#include "game/core/SavedKeys.h"
#include "game/frontend/LinkSettings.h"
#include "game/frontend/MenuHelpers.h"
#include "platform/Ads.h"
#include "platform/Animation.h"
#include "platform/App.h"
#include "platform/Fields.h"
#include "platform/Preferences.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"

void splashcontroller::declare(cs::Fields& f) {
    f.field("policypannel", policypannel);
    f.field("caranim", caranim);
    f.handler("acceptpermission", this, &splashcontroller::acceptpermission);
    f.handler("viewpermissions", this, &splashcontroller::viewpermissions);
    f.handler("Ad", this, &splashcontroller::Ad);
    f.handler("ShowAd", this, &splashcontroller::ShowAd);
    f.sequence("intro", this, &splashcontroller::intro);
}

void splashcontroller::start() {
    // Set before the consent check, so normal pace is restored on both routes.
    runtime().setTimeScale(1.0f);
    if (runtime().prefs().getInt(saved::kPermission) != 1) return;  // wait for the accept press
    menu::show(policypannel, false);
    startSequence("intro", intro());
    // Called by name, so it depends on the "ShowAd" handler registered in declare(); the accept
    // route calls ShowAd() directly, without the delay.
    invoke("ShowAd", kBannerDelay);
}

cs::Sequence splashcontroller::intro() {
    co_await cs::waitSeconds(kAnimationDelay);
    if (caranim) {
        if (auto* animator = caranim->get<cs::Animator>()) animator->setEnabled(true);
    }
    // The two waits add up: the menu is asked for about 5.1 s after the sequence starts, with or
    // without an animator.
    co_await cs::waitSeconds(kIntroLength);
    menu::loadIfPresent(runtime(), "MainMenu", "splash");
}

void splashcontroller::acceptpermission() {
    // Saving 1 here is what lets the next start() pass its check without another press.
    runtime().prefs().setInt(saved::kPermission, 1);
    menu::show(policypannel, false);
    startSequence("intro", intro());
    ShowAd();
}

void splashcontroller::viewpermissions() {
    openSettingLink(runtime(), LinkSettings::load(runtime()).splashPrivacyPage, "the privacy page (splashPrivacyPage)");
}

void splashcontroller::Ad(const std::string& link) { runtime().app().openLink(link); }

void splashcontroller::ShowAd() {
    cs::AdService& ads = runtime().ads();
    ads.showBanner(cs::BannerCorner::TopLeft);
    ads.showBanner(cs::BannerCorner::TopRight);
    ads.showBanner(cs::BannerCorner::BottomLeft);
}
