#pragma once
// Sets the ad service up once per run with the ids set in the scene, unless
// the player's store says ads are off ("RemoveAds" = 1), and hands finished
// rewarded videos back to the game.
#include <string>

#include "platform/Component.h"

class AdServiceSetup : public cs::Component {
public:
    void declare(cs::Fields& f) override;
    void start() override;

    std::string AppID;
    std::string TopBannerLeftID;
    std::string TopBannerRightID;
    std::string BottomBannerLeftID;
    std::string BottomBannerRightID;
    std::string IntersID;
    std::string RewardedID;
    std::string VideoNetworkID;

    // What the service calls when a rewarded video was watched to the end:
    // raises both reward signals; the menus credit them on their frame.
    static void onRewardedVideoWatched();
};
