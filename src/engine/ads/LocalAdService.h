#pragma once
// The local stand-in for the ad networks: house-ad banners in the four
// corners, a full-screen interstitial and a rewarded video. This class keeps
// the state and the rules; the window backend draws what it says is showing
// and reports the player's taps back (closeInterstitial, endRewardedVideo).
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Ads.h"
#include "platform/Preferences.h"

namespace cs {

class LocalAdService final : public AdService {
public:
    // Seconds of real time: the interstitial's close button appears after
    // kInterstitialCloseDelay, a rewarded video counts down kRewardedLength,
    // and the next interstitial is ready kInterstitialLoadTime after a show.
    static constexpr float kInterstitialCloseDelay = 2.0f;
    static constexpr float kRewardedLength = 5.0f;
    static constexpr float kInterstitialLoadTime = 1.0f;
    // The one placement the video network serves.
    static constexpr const char* kRewardedPlacement = "rewardedVideo";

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

    // Advances the ad clocks by real (unscaled) time; called once a frame.
    void update(float unscaledDelta);
    // Without a player to press close (headless runs), the interstitial
    // closes by itself after this many seconds; nothing: it waits for close.
    void setInterstitialClosesAfter(std::optional<float> seconds) { autoClose_ = seconds; }

    // What is on screen now (for drawing and the automation).
    bool interstitialShowing() const { return interstitialShowing_; }
    bool interstitialLoaded() const { return interstitialLoaded_; }
    bool rewardedShowing() const { return rewardedShowing_; }
    bool fullScreenShowing() const { return interstitialShowing_ || rewardedShowing_; }
    float fullScreenSeconds() const { return fullScreenSeconds_; }  // how long the current one has been up
    void closeInterstitial();
    // A full-screen ad sends the game to the background (true) and back (false).
    std::function<void(bool paused)> onFullScreenChange;
    const AdIds& ids() const { return ids_; }

private:
    bool adsRemoved() const { return prefs_.getInt("RemoveAds") == 1; }
    void record(std::string call) { calls_.push_back(std::move(call)); }
    void fullScreenChanged(bool showing);

    Preferences& prefs_;
    AdIds ids_;
    bool initialised_ = false;
    std::array<bool, 4> banners_{};
    bool interstitialLoaded_ = false;
    std::optional<float> interstitialLoadLeft_;  // seconds until the next one is ready
    bool interstitialShowing_ = false;
    bool rewardedShowing_ = false;
    float fullScreenSeconds_ = 0.0f;
    std::optional<float> autoClose_;
    std::function<void()> rewardHandler_;
    std::vector<std::string> calls_;
};

}  // namespace cs
