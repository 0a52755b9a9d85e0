#include "engine/ads/LocalAdService.h"

#include "platform/Log.h"

namespace cs {

namespace {
std::size_t slot(BannerCorner corner) { return static_cast<std::size_t>(corner); }
}  // namespace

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

// Both networks come up with the ids; the banners and the first
// interstitial are ready at once.
void LocalAdService::initialise() {
    record("initialise");
    if (initialised_) return;
    initialised_ = true;
    interstitialLoaded_ = true;
}

void LocalAdService::showBanner(BannerCorner corner) {
    record(std::string("show banner ") + bannerCornerName(corner));
    if (adsRemoved() || !initialised_) return;
    banners_[slot(corner)] = true;
}

void LocalAdService::hideBanner(BannerCorner corner) {
    record(std::string("hide banner ") + bannerCornerName(corner));
    banners_[slot(corner)] = false;
}

bool LocalAdService::bannerVisible(BannerCorner corner) const { return banners_[slot(corner)]; }

// One interstitial is loaded at a time: a show uses it up and starts loading
// the next, so a second call straight after finds nothing to show.
void LocalAdService::showInterstitial() {
    record("show interstitial");
    if (adsRemoved() || !interstitialLoaded_ || fullScreenShowing()) return;
    interstitialLoaded_ = false;
    interstitialLoadLeft_ = kInterstitialLoadTime;
    interstitialShowing_ = true;
    fullScreenChanged(true);
}

void LocalAdService::closeInterstitial() {
    if (!interstitialShowing_) return;
    interstitialShowing_ = false;
    fullScreenChanged(false);
}

// Not gated by "RemoveAds": watching a video for a reward is the player's
// own choice.
void LocalAdService::showRewardedVideo(const std::string& placement) {
    record("show rewarded");
    if (placement != kRewardedPlacement) {
        logWarning("rewarded video placement '" + placement + "' is unknown (the video network serves '" +
                   kRewardedPlacement + "'); nothing shown");
        return;
    }
    if (fullScreenShowing()) return;
    rewardedShowing_ = true;
    fullScreenChanged(true);
}

// Only a video watched to the end reaches the game; a skipped or failed one
// hands nothing back.
void LocalAdService::endRewardedVideo(RewardOutcome outcome) {
    if (!rewardedShowing_) return;
    rewardedShowing_ = false;
    fullScreenChanged(false);
    if (outcome == RewardOutcome::Finished && rewardHandler_) rewardHandler_();
}

void LocalAdService::update(float unscaledDelta) {
    if (interstitialLoadLeft_ && (*interstitialLoadLeft_ -= unscaledDelta) <= 0.0f) {
        interstitialLoadLeft_.reset();
        interstitialLoaded_ = true;
    }
    if (!fullScreenShowing()) return;
    fullScreenSeconds_ += unscaledDelta;
    if (interstitialShowing_ && autoClose_ && fullScreenSeconds_ + 1e-4f >= *autoClose_) closeInterstitial();
}

void LocalAdService::fullScreenChanged(bool showing) {
    fullScreenSeconds_ = 0.0f;
    if (onFullScreenChange) onFullScreenChange(showing);
}

}  // namespace cs
