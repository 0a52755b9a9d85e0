// The game's saved-key rules: adding cash, the on/off settings and the
// names of the numbered records that existing saves already hold.
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "game/core/SavedKeys.h"
#include "platform/MemoryPreferences.h"
#include "support/QuietLog.h"

namespace {

// Table-driven checks of the saved:: helpers, with a fresh MemoryPreferences for each case in a
// table. Raw keys such as Total_Cash and StarsLv4 are written and read directly beside the
// helpers, so a renamed key fails here. The cases fix the clamping of cash to 0..2147483647, the
// inverted on/off floats, the spelling of numbered keys and the handling of star counts out of
// range.
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
// Its negative less one, used in the last cash case, is the smallest 64-bit value, reached without
// overflow.
constexpr std::int64_t kHuge = std::numeric_limits<std::int64_t>::max();

struct CashCase {
    const char* name;
    std::optional<std::int32_t> saved;  // nullopt: nothing saved yet
    std::int64_t amount;
    std::int32_t expected;
};

TEST(SavedCash, AddingSaturatesAndNeverGoesBelowZero) {
    // kMax - 10 plus 1000 would be 2147484637, past 32 bits, so it stops at kMax; 5 + kHuge would
    // overflow even 64 bits, so the sum cannot simply be made in int64 and clamped afterwards.
    const CashCase cases[] = {
        {"first pay-out on an empty store", std::nullopt, 2000, 2000},
        {"normal add", 500, 2000, 2500},
        {"spending", 2500, -500, 2000},
        {"spending everything", 500, -500, 0},
        {"zero", 1234, 0, 1234},
        {"zero on an empty store", std::nullopt, 0, 0},
        {"reaching the top exactly", kMax - 1000, 1000, kMax},
        {"saturation past the top", kMax - 10, 1000, kMax},
        {"the top plus a gift stays the top", kMax, 1000, kMax},
        {"an amount beyond 32 bits", 5, kHuge, kMax},
        {"spending more than is held", 100, -500, 0},
        {"an amount below -2^31", kMax, -kHuge - 1, 0},
    };
    for (const CashCase& c : cases) {
        SCOPED_TRACE(c.name);
        cs::MemoryPreferences prefs;
        if (c.saved) prefs.setInt("Total_Cash", *c.saved);
        EXPECT_EQ(saved::addCash(prefs, c.amount), c.expected);
        // Holds for a zero amount on an empty store too, so the key is written even when the total
        // does not change.
        EXPECT_EQ(prefs.typeOf("Total_Cash"), cs::PrefType::Int);
        EXPECT_EQ(prefs.getInt("Total_Cash"), c.expected);
    }
}

struct SettingCase {
    const char* name;
    void (*write)(cs::Preferences&);
    bool on;
};

TEST(SavedSettings, MusicAndSoundAreOnWhileTheSavedFloatIsZero) {
    const SettingCase cases[] = {
        {"nothing saved", [](cs::Preferences&) {}, true},
        {"saved 0", [](cs::Preferences& p) { p.setFloat("music", 0.0f); }, true},
        {"saved 1", [](cs::Preferences& p) { p.setFloat("music", 1.0f); }, false},
        {"any other nonzero", [](cs::Preferences& p) { p.setFloat("music", 0.5f); }, false},
        // Another type's value reads as the float default, 0.
        {"an integer 1", [](cs::Preferences& p) { p.setInt("music", 1); }, true},
    };
    for (const SettingCase& c : cases) {
        SCOPED_TRACE(c.name);
        cs::MemoryPreferences prefs;
        c.write(prefs);
        EXPECT_EQ(saved::settingOn(prefs, saved::kMusic), c.on);
        // When on, the caller's volume comes back unchanged; when off, the result is 0 whatever
        // was asked for.
        EXPECT_FLOAT_EQ(saved::settingVolume(prefs, saved::kMusic, 0.2f), c.on ? 0.2f : 0.0f);
    }
}

TEST(SavedSettings, SavingWritesTheFloatTheOtherScreensRead) {
    cs::MemoryPreferences prefs;
    // Off is stored as 1 and on as 0, so an absent key, which reads as 0, means on.
    saved::saveSetting(prefs, saved::kSound, false);
    EXPECT_EQ(prefs.typeOf("sound"), cs::PrefType::Float);
    EXPECT_FLOAT_EQ(prefs.getFloat("sound"), 1.0f);
    EXPECT_FALSE(saved::settingOn(prefs, saved::kSound));
    saved::saveSetting(prefs, saved::kSound, true);
    EXPECT_FLOAT_EQ(prefs.getFloat("sound"), 0.0f);
    EXPECT_TRUE(saved::settingOn(prefs, saved::kSound));
}

// Existing saves hold these names: a change here would forget every record.
TEST(SavedRecords, NumberedKeysAreThePrefixAndTheNumber) {
    EXPECT_EQ(saved::parkingLevelDone(7), "Lv7");
    EXPECT_EQ(saved::parkingLevelDone(13), "Lv13");
    // The route prefix is Lv01 with the number unpadded after it: 3 gives Lv013 and 13 gives
    // Lv0113, apart from the parking key Lv13.
    EXPECT_EQ(saved::routeLevelDone(3), "Lv013");
    EXPECT_EQ(saved::routeLevelDone(13), "Lv0113");
    EXPECT_EQ(saved::vehicleBought(2), "gun2");
    EXPECT_EQ(saved::parkingLevelStars(7), "StarsLv7");
    EXPECT_EQ(saved::modeTwoLevelStars(7), "StarsM2Lv7");
    EXPECT_EQ(saved::routeLevelStars(17), "StarsRtLv17");
}

TEST(SavedStars, TheBestResultIsKeptAndABadSavedNumberIsReported) {
    const struct {
        const char* name;
        std::optional<int> saved;
        int stars;
        // What keepBestStars returns: true when the result was stored. An equal result is not, so
        // 2 over 2 gives false.
        bool kept;
        int best;
        bool reported;
    } kCases[] = {
        {"first result", std::nullopt, 2, true, 2, false}, {"better", 1, 3, true, 3, false},
        {"worse", 3, 1, false, 3, false},                   {"equal", 2, 2, false, 2, false},
        {"too many saved", 99, 2, true, 2, true},           {"negative saved", -4, 1, true, 1, true},
        {"a result above the top", std::nullopt, 7, true, 3, false},
    };
    // A saved 99 or -4 counts as no result, so the new one replaces it and the key is logged; a
    // result of 7 is cut to 3 without a log line.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        cs::test::QuietLog log;
        cs::MemoryPreferences prefs;
        if (c.saved) prefs.setInt("StarsLv4", *c.saved);
        EXPECT_EQ(saved::keepBestStars(prefs, 4, c.stars), c.kept);
        EXPECT_EQ(saved::bestStars(prefs, 4), c.best);
        EXPECT_EQ(log.logged("'StarsLv4'"), c.reported);
        EXPECT_EQ(prefs.getInt("Lv4"), 0) << "the completion flag is not touched";
    }
}

}  // namespace
