/*
 * Turns the ad service's state into a screen layout, and finger taps into calls on that service or
 * the app. Nothing is kept between calls: screen() works out the layout afresh from the service
 * and the window size, and both takesPointer() and release() test against it, so touch follows the
 * same rectangles. Full-screen ads are recognised only for LocalAdService; with another service
 * just the banners count.
 */
#include "engine/ui/AdOverlay.h"

#include <algorithm>

#include "engine/ads/LocalAdService.h"
#include "engine/ui/HouseAds.h"
#include "engine/ui/UiLayout.h"
#include "platform/Ads.h"
#include "platform/App.h"

namespace cs {

FullScreenAd fullScreenAdOf(const AdService& ads) {
    const auto* local = dynamic_cast<const LocalAdService*>(&ads);
    if (!local) return FullScreenAd::None;
    // Asked first, so the rewarded video wins if both are showing.
    if (local->rewardedShowing()) return FullScreenAd::Rewarded;
    if (local->interstitialShowing()) return FullScreenAd::Interstitial;
    return FullScreenAd::None;
}

void AdOverlay::update(AdService& ads) {
    auto* local = dynamic_cast<LocalAdService*>(&ads);
    // The small allowance accepts a running time that rounding left just short of the full length,
    // such as by 0.00005 seconds.
    if (local && local->rewardedShowing() && local->fullScreenSeconds() + 1e-4f >= kRewardedLength)
        local->endRewardedVideo(RewardOutcome::Finished);
}

AdScreen AdOverlay::screen(const AdService& ads, Vec2 size) {
    AdScreen s;
    s.scale = canvasScale(kVirtualScreen, size);
    const Vec2 banner = kBannerSize * s.scale;
    // The order must match BannerCorner. At scale 2 a banner is 640 by 100, so in a 1920 by 1080
    // window the last one starts at (1280, 980).
    const std::array<Vec2, 4> origins{Vec2{0.0f, 0.0f}, Vec2{size.x - banner.x, 0.0f},
                                      Vec2{0.0f, size.y - banner.y}, Vec2{size.x - banner.x, size.y - banner.y}};
    for (std::size_t i = 0; i < 4; ++i) {
        s.banners[i] = ads.bannerVisible(static_cast<BannerCorner>(i));
        // Filled in for hidden banners too, so check banners[i] before using a rectangle.
        s.bannerRects[i] = {origins[i].x, origins[i].y, banner.x, banner.y};
    }
    s.fullScreen = fullScreenAdOf(ads);
    if (const auto* local = dynamic_cast<const LocalAdService*>(&ads)) s.secondsShown = local->fullScreenSeconds();
    const float side = 64.0f * s.scale;
    const float margin = 24.0f * s.scale;
    if (s.fullScreen == FullScreenAd::Interstitial) {
        // At scale 1 in a window 1280 wide, the left edge is 1280 - 64 - 24 = 1192.
        s.buttonRect = {size.x - side - margin, margin, side, side};
        s.buttonVisible = s.secondsShown >= kCloseDelay;
        s.installRect = {size.x * 0.5f - 150.0f * s.scale, size.y * 0.5f + 80.0f * s.scale, 300.0f * s.scale,
                         80.0f * s.scale};
    } else if (s.fullScreen == FullScreenAd::Rewarded) {
        const Vec2 skip{180.0f * s.scale, side};
        s.buttonRect = {size.x - skip.x - margin, size.y - skip.y - margin, skip.x, skip.y};
        s.buttonVisible = true;
        s.secondsLeft = std::max(0.0f, kRewardedLength - s.secondsShown);
    }
    return s;
}

bool AdOverlay::takesPointer(const AdService& ads, Vec2 size, Vec2 p) {
    const AdScreen s = screen(ads, size);
    // Holds during the close delay as well, when no button can be pressed yet.
    if (s.fullScreen != FullScreenAd::None) return true;
    for (std::size_t i = 0; i < 4; ++i)
        if (s.banners[i] && rectContains(s.bannerRects[i], p)) return true;
    return false;
}

namespace {

// A tap: the finger went down and came up on the same thing.
bool tapped(const Vec4& rect, Vec2 down, Vec2 up) { return rectContains(rect, down) && rectContains(rect, up); }

void openAdPage(AppServices& app, std::size_t ad) { app.openLink(houseAdPage(kHouseAds[ad])); }

}  // namespace

void AdOverlay::release(AdService& ads, AppServices& app, Vec2 size, Vec2 down, Vec2 up) {
    // Laid out at the moment of lifting: a close button that appeared while the finger was down
    // can be pressed by it.
    const AdScreen s = screen(ads, size);
    if (s.fullScreen == FullScreenAd::None) {
        for (std::size_t i = 0; i < 4; ++i)
            if (s.banners[i] && tapped(s.bannerRects[i], down, up)) openAdPage(app, i);
        return;
    }
    // The touch area can be larger than the drawn button. It is tested before INSTALL, so it wins
    // where the two overlap.
    const Vec4 hit = grownToAtLeast(s.buttonRect, kMinHitSize);
    if (s.buttonVisible && tapped(hit, down, up)) {
        if (s.fullScreen == FullScreenAd::Interstitial) {
            if (auto* local = dynamic_cast<LocalAdService*>(&ads)) local->closeInterstitial();
        } else {
            ads.endRewardedVideo(RewardOutcome::Skipped);
        }
        return;
    }
    if (s.fullScreen == FullScreenAd::Interstitial && tapped(s.installRect, down, up)) openAdPage(app, kInterstitialAd);
}

}  // namespace cs
