#pragma once
// The local stand-in for the ad networks: house-ad banners in the four
// corners, a full-screen interstitial and a rewarded video. This class keeps
// the state and the rules; the window backend draws what it says is showing.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/Ads.h"
#include "platform/Preferences.h"

namespace cs {

class LocalAdService final : public AdService {
public:
    explicit LocalAdService(Preferences& prefs) : prefs_(prefs) {}

    void configure(const AdIds& ids) override;
    void initialise() override;
    bool initialised() const override { return initialised_; }
    void showBanner(BannerCorner corner) override;
    void hideBanner(BannerCorner corner) override;
    bool bannerVisible(BannerCorner corner) const override;
    void showInterstitial() override;
    void showRewardedVideo(const std::string& placement) override;
    void setRewardHandler(std::function<void()> handler) override { rewardHandler_ = std::move(handler); }
    void endRewardedVideo(RewardOutcome outcome) override;
    const std::vector<std::string>& calls() const override { return calls_; }

    // What is on screen now (for drawing and the automation).
    bool interstitialShowing() const { return interstitialShowing_; }
    bool rewardedShowing() const { return rewardedShowing_; }
    void closeInterstitial();
    // Full-screen ads send the game to the background and back.
    std::function<void(bool paused)> onFullScreenChange;
    const AdIds& ids() const { return ids_; }

private:
    bool adsRemoved() const { return prefs_.getInt("RemoveAds") == 1; }
    void record(std::string call) { calls_.push_back(std::move(call)); }

    Preferences& prefs_;
    AdIds ids_;
    bool initialised_ = false;
    std::array<bool, 4> banners_{};
    bool interstitialLoaded_ = false;
    bool interstitialShowing_ = false;
    bool rewardedShowing_ = false;
    std::function<void()> rewardHandler_;
    std::vector<std::string> calls_;
};

}  // namespace cs
