#pragma once
// Every key the game keeps in the preference store, and the few rules that
// go with them. Screens hand their choices to one another only through these
// keys, so a name spelt two ways would silently split one value in two: each
// name lives here once, and every screen and mode uses these.
//
// Types and the value read before the first write (the store's defaults):
// floats "music", "sound", "Rewardscore", "Rewards"; text "SavedDate"; every
// other key is an integer. An absent key reads 0 (or empty text).
#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace cs {
class Preferences;
}

namespace saved {

// ---- settings -----------------------------------------------------------------
inline constexpr std::string_view kMusic = "music";            // float: 0 = on, 1 = off
inline constexpr std::string_view kSound = "sound";            // float: 0 = on, 1 = off
inline constexpr std::string_view kControl = "control";        // 1 = steering wheel, 0 = touch buttons
inline constexpr std::string_view kPermission = "permission";  // 1 = privacy consent accepted
inline constexpr std::string_view kMode = "mode";              // the last mode button: 1 or 2

// ---- hand-over between screens --------------------------------------------------
inline constexpr std::string_view kVehicle = "vehicle";                 // index of the chosen vehicle
inline constexpr std::string_view kCurrentLevel = "CurrentLevel";       // parking level, from 1
inline constexpr std::string_view kCurrentRouteLevel = "CurrentLevelP"; // route level, from 1
inline constexpr std::string_view kModeTwoLevel = "ModeTwoLevel";       // mode-two level, from 1

// ---- progress ---------------------------------------------------------------------
inline constexpr std::string_view kParkingLevelOpen = "ModeOneLevelOpen";  // highest open parking level
inline constexpr std::string_view kModeTwoLevelOpen = "ModetwoLevelOpen";  // highest open mode-two level
// After level n of `count` is won: only finishing the highest open level
// (the number under `openKey`) opens the one after it, and never past the last.
void openNextLevel(cs::Preferences& prefs, std::string_view openKey, int level, int count);

// The key of one level's record, from the level number (from 1).
using LevelKey = std::string (*)(int level);
// 1 once parking level n has been completed: "Lv" followed by n ("Lv7").
std::string parkingLevelDone(int level);
// The best result of parking level n, 1 to kMaxStars stars (absent: never
// completed since results were kept): "StarsLv" followed by n ("StarsLv7").
// A key of its own, so the completion flags above keep their meaning.
std::string parkingLevelStars(int level);
inline constexpr int kMaxStars = 3;
// The best stars saved for parking level n, 0..kMaxStars. A saved number
// outside that range is reported in the log and read as 0; it stays in the
// store until a real result replaces it.
int bestStars(const cs::Preferences& prefs, int level);
// Keeps `stars` as level n's best when it beats the saved one; returns
// whether it did.
bool keepBestStars(cs::Preferences& prefs, int level, int stars);
// The best results of the other two modes, on keys of their own in the same
// 1..kMaxStars range: "StarsM2Lv" / "StarsRtLv" followed by n ("StarsRtLv7").
std::string modeTwoLevelStars(int level);
std::string routeLevelStars(int level);
// bestStars and keepBestStars for any of the three families: `starsKey` is
// one of parkingLevelStars, modeTwoLevelStars or routeLevelStars.
using StarsKey = LevelKey;
int bestStars(const cs::Preferences& prefs, StarsKey starsKey, int level);
bool keepBestStars(cs::Preferences& prefs, StarsKey starsKey, int level, int stars);
// 1 once route level n has been completed: "Lv01" followed by n ("Lv013").
// The two families never meet: a parking level number never starts with 0.
std::string routeLevelDone(int level);

// ---- cash and vehicles -------------------------------------------------------------
inline constexpr std::string_view kCash = "Total_Cash";
inline constexpr std::string_view kAllVehiclesOpen = "allgun";  // 1 = every vehicle counts as bought
inline constexpr std::string_view kCoins = "coins";             // shown after a daily-reward claim
// 1 once vehicle i (0 = first) has been bought: "gun" followed by i.
std::string vehicleBought(int vehicle);

// ---- daily reward --------------------------------------------------------------------
inline constexpr std::string_view kRewardDue = "SavedDate";      // text: when the next reward may be claimed
inline constexpr std::string_view kRewardCount = "Rewardscore";  // float: rewards that have come due
inline constexpr std::string_view kRewardWaiting = "Rewards";    // float: 1 = a due reward waits
inline constexpr std::string_view kRewardNoticed = "once";       // 1 = the due reward is counted

// ---- one-time flags ----------------------------------------------------------------------
// The four free-money gifts of the main menu, in button order.
inline constexpr std::array<std::string_view, 4> kGiftKeys{"yt", "fb", "inst", "share"};
inline constexpr std::string_view kRemoveAds = "RemoveAds";  // 1 = no ads; created as 0 by the ad set-up

// ---- rules ---------------------------------------------------------------------------------

// Music and sound effects are saved as floats that hold 0 while the setting
// is on, so a first run, with nothing saved, plays both.
bool settingOn(const cs::Preferences& prefs, std::string_view key);
void saveSetting(cs::Preferences& prefs, std::string_view key, bool on);
// `onVolume` while the setting is on, else silence.
float settingVolume(const cs::Preferences& prefs, std::string_view key, float onVolume = 1.0f);

// The most cash the store can hold (a 32-bit integer).
inline constexpr std::int32_t kMaxCash = std::numeric_limits<std::int32_t>::max();
// Adds `amount` (negative to spend) to the saved cash and returns the new
// total. The total stops at kMaxCash rather than wrapping round to a debt,
// and never drops below 0.
std::int32_t addCash(cs::Preferences& prefs, std::int64_t amount);

}  // namespace saved
