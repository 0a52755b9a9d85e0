/*
 * Builds the numbered preference keys and applies the rules for progress, stars, settings and cash
 * on top of the plain store. The star functions take a key builder, so one pair of rules serves
 * all three modes, and the shorter overloads pass in the parking one. The functions keep no state
 * of their own: each works on the store it is given.
 */
#include "game/core/SavedKeys.h"

#include <algorithm>

#include "platform/Log.h"
#include "platform/Preferences.h"

namespace saved {

namespace {

std::string numbered(std::string_view prefix, int n) {
    std::string key(prefix);
    key += std::to_string(n);
    return key;
}

}  // namespace

void openNextLevel(cs::Preferences& prefs, std::string_view openKey, int level, int count) {
    // With 5 open out of 20, winning level 5 opens 6, replaying 3 changes nothing, and winning 20
    // when 20 is open leaves it there. The key must already hold at least 1, since an absent one
    // reads 0 and matches no level.
    if (level == prefs.getInt(openKey) && level < count) prefs.setInt(openKey, level + 1);
}

std::string parkingLevelDone(int level) { return numbered("Lv", level); }
std::string routeLevelDone(int level) { return numbered("Lv01", level); }
std::string parkingLevelStars(int level) { return numbered("StarsLv", level); }

std::string modeTwoLevelStars(int level) { return numbered("StarsM2Lv", level); }
std::string routeLevelStars(int level) { return numbered("StarsRtLv", level); }

int bestStars(const cs::Preferences& prefs, StarsKey starsKey, int level) {
    const std::string key = starsKey(level);
    const int stars = prefs.getInt(key);
    if (stars >= 0 && stars <= kMaxStars) return stars;
    cs::logWarning("saved key '" + key + "' holds " + std::to_string(stars) + " stars, not 0 to " +
                   std::to_string(kMaxStars) + "; the level shows none until it is completed again");
    return 0;
}

bool keepBestStars(cs::Preferences& prefs, StarsKey starsKey, int level, int stars) {
    stars = std::clamp(stars, 0, kMaxStars);
    // A damaged record reads as 0 here, so a saved 7 gives way to a new result of 2. A result of 0
    // is never written.
    if (stars <= bestStars(prefs, starsKey, level)) return false;
    prefs.setInt(starsKey(level), stars);
    return true;
}

int bestStars(const cs::Preferences& prefs, int level) { return bestStars(prefs, parkingLevelStars, level); }
bool keepBestStars(cs::Preferences& prefs, int level, int stars) {
    return keepBestStars(prefs, parkingLevelStars, level, stars);
}

std::string vehicleBought(int vehicle) { return numbered("gun", vehicle); }

// Only exactly 0 counts as on; a stored 0.5 would read as off.
bool settingOn(const cs::Preferences& prefs, std::string_view key) { return prefs.getFloat(key) == 0.0f; }

void saveSetting(cs::Preferences& prefs, std::string_view key, bool on) { prefs.setFloat(key, on ? 0.0f : 1.0f); }

float settingVolume(const cs::Preferences& prefs, std::string_view key, float onVolume) {
    return settingOn(prefs, key) ? onVolume : 0.0f;
}

std::int32_t addCash(cs::Preferences& prefs, std::int64_t amount) {
    // The amount is clamped first so that the wider sum cannot overflow
    // either, whatever a caller passes.
    const std::int64_t step = std::clamp<std::int64_t>(amount, -std::int64_t{kMaxCash} - 1, kMaxCash);
    // The sum is made in 64 bits and narrowed only after clamping. With 100 saved, an amount of
    // -250 gives -150 and is stored as 0, so a caller that must refuse an unaffordable purchase
    // has to compare the price beforehand.
    const auto total =
        static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{prefs.getInt(kCash)} + step, 0, kMaxCash));
    prefs.setInt(kCash, total);
    return total;
}

}  // namespace saved
