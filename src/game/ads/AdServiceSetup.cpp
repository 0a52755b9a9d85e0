/*
 * Brings up advertising from ids held in the scene and turns a finished rewarded video into flags
 * that game code can poll. declare ties the ids to their scene fields, and start copies them into
 * the service, so they must be filled in before start runs. The reward path is separate: the
 * handler touches only static flags and needs no live component.
 */
#include "game/ads/AdServiceSetup.h"

#include "game/core/SavedKeys.h"
#include "game/frontend/MainMenuController.h"
#include "game/modes/route/GameManager1.h"
#include "platform/Ads.h"
#include "platform/Fields.h"
#include "platform/Preferences.h"
#include "platform/Runtime.h"

void AdServiceSetup::declare(cs::Fields& f) {
    f.field("AppID", AppID);
    f.field("TopBannerLeftID", TopBannerLeftID);
    f.field("TopBannerRightID", TopBannerRightID);
    f.field("BottomBannerLeftID", BottomBannerLeftID);
    f.field("BottomBannerRightID", BottomBannerRightID);
    f.field("IntersID", IntersID);
    f.field("RewardedID", RewardedID);
    f.field("VideoNetworkID", VideoNetworkID);
}

void AdServiceSetup::onRewardedVideoWatched() {
    // The callback carries no word of which screen offered the video, so both flags go up
    // together.
    MainMenuController::rewardedvedioAd = true;
    GameManager1::Claimdouble = true;
}

void AdServiceSetup::start() {
    cs::Preferences& prefs = runtime().prefs();
    cs::AdService& ads = runtime().ads();
    // Rewarded videos are offered with ads off too, so their hand-off is
    // installed whatever "RemoveAds" holds.
    ads.setRewardHandler(&AdServiceSetup::onRewardedVideoWatched);
    // The first run writes an explicit 0, so the key exists from then on.
    if (!prefs.hasKey(saved::kRemoveAds)) prefs.setInt(saved::kRemoveAds, 0);
    // Only the value 1 turns ads off; the ids are then never handed over and the service is not
    // initialised from here.
    if (prefs.getInt(saved::kRemoveAds) == 1) return;
    ads.configure(cs::AdIds{AppID, TopBannerLeftID, TopBannerRightID, BottomBannerLeftID, BottomBannerRightID,
                            IntersID, RewardedID, VideoNetworkID});
    ads.initialise();
    ads.showBanner(cs::BannerCorner::TopLeft);
    ads.hideBanner(cs::BannerCorner::TopLeft);
    // All four corners are told to hide, so start ends with no banner requested.
    ads.hideBanner(cs::BannerCorner::TopRight);
    ads.hideBanner(cs::BannerCorner::BottomLeft);
    ads.hideBanner(cs::BannerCorner::BottomRight);
}
