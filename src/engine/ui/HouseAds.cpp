/*
 * Holds the fixed table of house ads and builds the store address for an entry.
 */
#include "engine/ui/HouseAds.h"

namespace cs {

// Reordering entries changes more than the corners: entry 1 is also the interstitial and entry 0
// the rewarded video.
const std::array<HouseAd, 4> kHouseAds{{
    {"Drift Kings", "Slide through neon streets!", {0.16f, 0.42f, 0.95f, 0.97f}, {0.1f, 0.2f, 0.62f, 0.97f},
     "com.curbside.driftkings"},
    {"Truck Parking 3D", "Big rigs, tight spots", {0.98f, 0.56f, 0.16f, 0.97f}, {0.82f, 0.26f, 0.12f, 0.97f},
     "com.curbside.truckparking"},
    {"City Bus Driver", "Pick up the whole town", {0.2f, 0.75f, 0.45f, 0.97f}, {0.06f, 0.45f, 0.3f, 0.97f},
     "com.curbside.citybus"},
    {"Monster Jam", "Crush it. Jump it. Win.", {0.72f, 0.3f, 0.92f, 0.97f}, {0.38f, 0.12f, 0.6f, 0.97f},
     "com.curbside.monsterjam"},
}};

std::string houseAdPage(const HouseAd& ad) {
    // The id goes in unescaped, so it must hold only characters that are valid in a query.
    return std::string("https://play.google.com/store/apps/details?id=") + ad.packageId + "&hl=en";
}

}  // namespace cs
