#include "engine/ads/LocalAdService.h"

#include "platform/Log.h"

namespace cs {

const char* bannerCornerName(BannerCorner corner) {
    switch (corner) {
        case BannerCorner::TopLeft: return "top-left";
        case BannerCorner::TopRight: return "top-right";
        case BannerCorner::BottomLeft: return "bottom-left";
        case BannerCorner::BottomRight: return "bottom-right";
    }
    return "?";
}

void LocalAdService::configure(const AdIds& ids) {
    ids_ = ids;
    record("configure");
}

void LocalAdService::initialise() {
    initialised_ = true;
    interstitialLoaded_ = true;  // the first one is ready at once
    record("initialise");
}

void LocalAdService::showBanner(BannerCorner corner) {
    record(std::string("show banner ") + bannerCornerName(corner));
    if (adsRemoved()) return;
    banners_[static_cast<std::size_t>(corner)] = true;
}

void LocalAdService::hideBanner(BannerCorner corner) {
    record(std::string("hide banner ") + bannerCornerName(corner));
    banners_[static_cast<std::size_t>(corner)] = false;
}

bool LocalAdService::bannerVisible(BannerCorner corner) const {
    return initialised_ && banners_[static_cast<std::size_t>(corner)];
}

void LocalAdService::showInterstitial() {
    record("show interstitial");
    if (adsRemoved() || !initialised_ || !interstitialLoaded_ || interstitialShowing_) return;
    interstitialLoaded_ = false;
    interstitialShowing_ = true;
    if (onFullScreenChange) onFullScreenChange(true);
}

void LocalAdService::closeInterstitial() {
    if (!interstitialShowing_) return;
    interstitialShowing_ = false;
    interstitialLoaded_ = true;  // the next one has loaded meanwhile
    if (onFullScreenChange) onFullScreenChange(false);
}

void LocalAdService::showRewardedVideo(const std::string& placement) {
    record("show rewarded");
    if (rewardedShowing_) return;
    (void)placement;
    rewardedShowing_ = true;
    if (onFullScreenChange) onFullScreenChange(true);
}

void LocalAdService::endRewardedVideo(RewardOutcome outcome) {
    if (!rewardedShowing_) return;
    rewardedShowing_ = false;
    if (onFullScreenChange) onFullScreenChange(false);
    if (outcome == RewardOutcome::Finished && rewardHandler_) rewardHandler_();
}

}  // namespace cs
