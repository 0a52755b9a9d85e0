// The local ad service's own rules: "RemoveAds" gating, one interstitial
// loaded at a time, and the rewarded-video hand-off.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ads/LocalAdService.h"
#include "platform/MemoryPreferences.h"

namespace {

using cs::BannerCorner;
using cs::LocalAdService;

// Test fixture that wires an ad service to in-memory preferences and records what it reports back:
// rewards are counted, and each full-screen change is appended to pauses, true when an ad takes
// the screen and false when it gives it back. The handlers capture this, so a Service has to stay
// where it was built.
struct Service {
    explicit Service(std::optional<int> removeAds, bool initialise = true) {
        // With nullopt the key is never written, which lets a case tell an absent key from a
        // stored 0.
        if (removeAds) prefs.setInt("RemoveAds", *removeAds);
        ads.setRewardHandler([this] { ++rewards; });
        ads.onFullScreenChange = [this](bool paused) { pauses.push_back(paused); };
        // The handlers are already in place here, so a service that was never set up still
        // reports: the "never set up" rewarded case expects one pause.
        if (!initialise) return;
        ads.configure({});
        ads.initialise();
    }
    std::vector<std::string> visible() const {
        std::vector<std::string> out;
        // The result follows this fixed corner order, not the order of the show calls, so expected
        // lists must be written the same way.
        for (auto c : {BannerCorner::TopLeft, BannerCorner::TopRight, BannerCorner::BottomLeft, BannerCorner::BottomRight})
            if (ads.bannerVisible(c)) out.emplace_back(cs::bannerCornerName(c));
        return out;
    }
    // Must stay declared before ads, which is constructed from it.
    cs::MemoryPreferences prefs;
    LocalAdService ads{prefs};
    int rewards = 0;
    std::vector<bool> pauses;
};

// One row of the gating table: the starting preference, whether set-up ran, the calls to make, and
// the state expected right after them.
struct GateCase {
    const char* name;
    std::optional<int> removeAds;  // nothing: the key is absent
    bool initialise;
    std::function<void(Service&)> calls;
    std::vector<std::string> visible;
    bool interstitial;
    bool rewarded;
};

TEST(AdRules, RemoveAdsGatesBannersAndInterstitialsOnly) {
    const auto showTwoBanners = [](Service& s) {
        s.ads.showBanner(BannerCorner::TopLeft);
        s.ads.showBanner(BannerCorner::BottomRight);
    };
    const auto interstitial = [](Service& s) { s.ads.showInterstitial(); };
    const auto rewarded = [](Service& s) { s.ads.showRewardedVideo("rewardedVideo"); };
    // Only the value 1 gates: an absent key, 0 and 2 all let banners and interstitials through.
    // Rewarded videos ignore both the key and set-up, but need the "rewardedVideo" placement.
    const std::vector<GateCase> cases = {
        {"banners, key absent", std::nullopt, true, showTwoBanners, {"top-left", "bottom-right"}, false, false},
        {"banners, ads on", 0, true, showTwoBanners, {"top-left", "bottom-right"}, false, false},
        {"banners, ads off", 1, true, showTwoBanners, {}, false, false},
        {"banners, other value", 2, true, showTwoBanners, {"top-left", "bottom-right"}, false, false},
        {"banners before set-up", 0, false, showTwoBanners, {}, false, false},
        {"interstitial, key absent", std::nullopt, true, interstitial, {}, true, false},
        {"interstitial, ads on", 0, true, interstitial, {}, true, false},
        {"interstitial, ads off", 1, true, interstitial, {}, false, false},
        {"interstitial before set-up", 0, false, interstitial, {}, false, false},
        {"rewarded, ads on", 0, true, rewarded, {}, false, true},
        {"rewarded, ads off", 1, true, rewarded, {}, false, true},
        {"rewarded, ads off and never set up", 1, false, rewarded, {}, false, true},
        {"rewarded, another placement", 0, true, [](Service& s) { s.ads.showRewardedVideo("video"); }, {}, false, false},
        {"hide works with ads off",
         0,
         true,
         [](Service& s) {
             s.ads.showBanner(BannerCorner::TopRight);
             s.ads.showBanner(BannerCorner::BottomLeft);
             // The key changes while both banners are up. Bottom-left stays, since the change
             // alone hides nothing; top-right can still be hidden but not shown again, which
             // leaves just bottom-left.
             s.prefs.setInt("RemoveAds", 1);
             s.ads.hideBanner(BannerCorner::TopRight);
             s.ads.showBanner(BannerCorner::TopRight);
         },
         {"bottom-left"},
         false,
         false},
        {"hide of a hidden banner", 1, true, [](Service& s) { s.ads.hideBanner(BannerCorner::TopLeft); }, {}, false, false},
    };
    for (const GateCase& c : cases) {
        SCOPED_TRACE(c.name);
        Service s(c.removeAds, c.initialise);
        c.calls(s);
        EXPECT_EQ(s.visible(), c.visible);
        EXPECT_EQ(s.ads.interstitialShowing(), c.interstitial);
        EXPECT_EQ(s.ads.rewardedShowing(), c.rewarded);
        // No case closes its ad, so a shown one leaves a single true and a refused one leaves the
        // list empty.
        EXPECT_EQ(s.pauses, std::vector<bool>(c.interstitial || c.rewarded ? 1 : 0, true));
    }
}

TEST(AdRules, EveryCallIsRecordedInOrderEvenWhenGated) {
    // The fixture's own set-up calls are recorded too, so the expected list starts with
    // "configure" and "initialise".
    Service s(1);
    s.ads.showBanner(BannerCorner::TopLeft);
    s.ads.hideBanner(BannerCorner::BottomRight);
    s.ads.showInterstitial();
    s.ads.showRewardedVideo("rewardedVideo");
    EXPECT_EQ(s.ads.calls(), (std::vector<std::string>{"configure", "initialise", "show banner top-left",
                                                        "hide banner bottom-right", "show interstitial",
                                                        "show rewarded"}));
}

// Level complete asks for two interstitials in a row: only the first shows.
// The next one is ready a while after that show, not before.
TEST(AdRules, OneInterstitialIsLoadedAtATime) {
    Service s(0);
    s.ads.showInterstitial();
    // Refused while the first is up; a second true in pauses would mean it had opened again.
    s.ads.showInterstitial();
    EXPECT_TRUE(s.ads.interstitialShowing());
    EXPECT_EQ(s.pauses, std::vector<bool>{true});
    s.ads.update(0.5f);
    s.ads.closeInterstitial();
    EXPECT_EQ(s.pauses, (std::vector<bool>{true, false}));
    s.ads.showInterstitial();
    EXPECT_FALSE(s.ads.interstitialShowing()) << "the next one is still loading";
    // A whole load time passes after the close, so the next ad is ready whether loading is counted
    // from the show or from the close.
    s.ads.update(LocalAdService::kInterstitialLoadTime);
    EXPECT_TRUE(s.ads.interstitialLoaded());
    s.ads.showInterstitial();
    EXPECT_TRUE(s.ads.interstitialShowing());
}

TEST(AdRules, AFullScreenAdWaitsForItsCloseUnlessToldToCloseItself) {
    Service waits(0);
    waits.ads.showInterstitial();
    waits.ads.update(10.0f);
    EXPECT_TRUE(waits.ads.interstitialShowing());

    Service closes(0);
    // Closing by itself is opt-in; the service above, without this call, still shows its ad after
    // 10 seconds.
    closes.ads.setInterstitialClosesAfter(LocalAdService::kInterstitialCloseDelay);
    closes.ads.showInterstitial();
    closes.ads.showRewardedVideo("rewardedVideo");  // one full-screen ad at a time
    EXPECT_FALSE(closes.ads.rewardedShowing());
    // The two steps straddle the delay: still open at 1.9 s, closed at 1.9 + 0.1 = 2.0 s. If
    // kInterstitialCloseDelay changes, these steps must change with it.
    closes.ads.update(1.9f);
    EXPECT_TRUE(closes.ads.interstitialShowing());
    EXPECT_FLOAT_EQ(closes.ads.fullScreenSeconds(), 1.9f);
    closes.ads.update(0.1f);
    EXPECT_FALSE(closes.ads.interstitialShowing());
    EXPECT_EQ(closes.pauses, (std::vector<bool>{true, false}));
}

// Only a video watched to the end pays, and only once.
TEST(AdRules, TheHandOffRunsOnlyForAFinishedVideo) {
    struct Case {
        cs::RewardOutcome outcome;
        int rewards;
    };
    for (const Case& c : {Case{cs::RewardOutcome::Finished, 1}, Case{cs::RewardOutcome::Skipped, 0},
                          Case{cs::RewardOutcome::Failed, 0}}) {
        SCOPED_TRACE(static_cast<int>(c.outcome));
        Service s(0);
        s.ads.endRewardedVideo(cs::RewardOutcome::Finished);  // nothing showing: ignored
        EXPECT_EQ(s.rewards, 0);
        s.ads.showRewardedVideo("rewardedVideo");
        s.ads.update(LocalAdService::kRewardedLength * 3);
        EXPECT_TRUE(s.ads.rewardedShowing()) << "a video ends only when it is reported";
        s.ads.endRewardedVideo(c.outcome);
        // Reported again once the video has ended: a finished one still pays 1, not 2, and a
        // skipped or failed one stays at 0.
        s.ads.endRewardedVideo(cs::RewardOutcome::Finished);
        EXPECT_FALSE(s.ads.rewardedShowing());
        EXPECT_EQ(s.rewards, c.rewards);
        // One pair per video: neither the early report nor the repeated one adds an entry.
        EXPECT_EQ(s.pauses, (std::vector<bool>{true, false}));
    }
}

}  // namespace
