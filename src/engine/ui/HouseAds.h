#pragma once
// The local ad service's own advertisers: what each corner banner and the
// full-screen ads show, and the store page a tap on them opens.
#include <array>
#include <string>

#include "platform/Math.h"

namespace cs {

struct HouseAd {
    const char* title;
    const char* tagline;
    Vec4 top, bottom;       // the banner's gradient
    const char* packageId;  // the advertised game in the app store
};

// Indexed by BannerCorner; the interstitial shows entry kInterstitialAd and
// the rewarded video entry kRewardedAd.
extern const std::array<HouseAd, 4> kHouseAds;
inline constexpr std::size_t kInterstitialAd = 1;
inline constexpr std::size_t kRewardedAd = 0;

// The store details page of an advertised game, in English, the form the
// menus' promotion buttons open.
std::string houseAdPage(const HouseAd& ad);

}  // namespace cs
