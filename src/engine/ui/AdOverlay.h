#pragma once
// What the local ad service puts on screen, as rectangles and timers: the
// house-ad banners in the four corners, the full-screen interstitial with
// its close button (shown after a short wait) and the rewarded video with
// its countdown and skip button. The window draws it; taps land here first.
#include <array>

#include "engine/ads/LocalAdService.h"
#include "platform/Math.h"

namespace cs {

class AdService;
class AppServices;

enum class FullScreenAd { None, Interstitial, Rewarded };

struct AdScreen {
    std::array<bool, 4> banners{};       // indexed by BannerCorner
    std::array<Vec4, 4> bannerRects{};   // window pixels, y down
    FullScreenAd fullScreen = FullScreenAd::None;
    Vec4 buttonRect{0.0f};  // close (interstitial) or skip (rewarded)
    Vec4 installRect{0.0f};  // the interstitial's INSTALL button
    bool buttonVisible = false;
    float secondsShown = 0.0f;
    float secondsLeft = 0.0f;  // rewarded countdown
    float scale = 1.0f;        // window pixels per reference pixel
};

class AdOverlay {
public:
    static constexpr float kCloseDelay = LocalAdService::kInterstitialCloseDelay;
    static constexpr float kRewardedLength = LocalAdService::kRewardedLength;
    static constexpr Vec2 kBannerSize{320.0f, 50.0f};

    // A rewarded video that has run its length ends as watched to the end.
    static void update(AdService& ads);
    static AdScreen screen(const AdService& ads, Vec2 screenSize);

    // A finger at p: true when the overlay takes it (a full-screen ad takes
    // every finger, a banner the fingers on it).
    static bool takesPointer(const AdService& ads, Vec2 screenSize, Vec2 p);
    // A finger lifted at p after it went down at `down` on the overlay:
    // presses the close or skip button when both are on it; on a banner or
    // the interstitial's INSTALL button it opens the advertised game's page.
    static void release(AdService& ads, AppServices& app, Vec2 screenSize, Vec2 down, Vec2 up);
};

FullScreenAd fullScreenAdOf(const AdService& ads);

}  // namespace cs
