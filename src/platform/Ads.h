#pragma once
// The ad service: corner banners, interstitials and rewarded videos. It
// lives for the whole run and keeps its banners' visibility across loads.
#include <functional>
#include <string>
#include <vector>

namespace cs {

enum class BannerCorner { TopLeft, TopRight, BottomLeft, BottomRight };
const char* bannerCornerName(BannerCorner corner);  // "top-left", ...

struct AdIds {
    std::string appId;
    std::string topLeftBanner, topRightBanner, bottomLeftBanner, bottomRightBanner;
    std::string interstitial;
    std::string rewarded;
    std::string videoNetwork;
};

enum class RewardOutcome { Finished, Skipped, Failed };

class AdService {
public:
    virtual ~AdService() = default;
    virtual void configure(const AdIds& ids) = 0;
    virtual void initialise() = 0;
    virtual bool initialised() const = 0;
    virtual void showBanner(BannerCorner corner) = 0;
    virtual void hideBanner(BannerCorner corner) = 0;
    virtual bool bannerVisible(BannerCorner corner) const = 0;
    virtual void showInterstitial() = 0;
    virtual void showRewardedVideo(const std::string& placement) = 0;
    // Called by the service when a rewarded video was watched to the end.
    virtual void setRewardHandler(std::function<void()> onWatchedToEnd) = 0;
    // Ends the rewarded video on screen (the player's choice, or the automation).
    virtual void endRewardedVideo(RewardOutcome outcome) = 0;
    virtual const std::vector<std::string>& calls() const = 0;
};

}  // namespace cs
