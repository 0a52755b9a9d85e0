// DateTimeExtension: the saved-date text form, round trips, absent and bad
// values.
#include <clocale>
#include <cstdlib>
#include <ctime>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "PrefsTestSupport.h"
#include "engine/prefs/PreferencesInstall.h"
#include "engine/prefs/SqlitePreferences.h"
#include "game/core/DateTimeExtension.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/MemoryPreferences.h"
#include "support/QuietLog.h"

using namespace std::chrono;
using cs::DateTime;

namespace {

// Runs with TZ set to a zone, restores the previous one at the end.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone) {
        // Copied at once, because the setenv below may invalidate the pointer from getenv.
        if (const char* old = std::getenv("TZ")) old_ = old;
        setenv("TZ", zone, 1);
        // Makes the C library read the changed TZ. The zone holds for the whole process, so two of
        // these must not overlap in different threads.
        tzset();
    }
    ~ScopedTimeZone() {
        // A variable that was not set before is removed again, since an empty TZ is not the same
        // as none.
        if (old_) setenv("TZ", old_->c_str(), 1); else unsetenv("TZ");
        tzset();
    }

private:
    // Empty if TZ was not set.
    std::optional<std::string> old_;
};

// Builds the instant from UTC calendar fields, whatever TZ says, so expected values do not depend
// on the zone under test.
DateTime utc(int y, int mo, int d, int h, int mi, int s) {
    return sys_days{year{y} / mo / d} + hours{h} + minutes{mi} + seconds{s};
}

class DateTimeExtensionTest : public ::testing::Test {
protected:
    cs::test::QuietLog quiet;
    cs::MemoryPreferences store;
};

TEST_F(DateTimeExtensionTest, TextFormIsFixedLocalAndToTheSecond) {
    {
        ScopedTimeZone tz("UTC0");
        // The 999 ms must be cut off, not rounded up to 07:05:01.
        DateTimeExtension::SaveDate(store, utc(2025, 3, 9, 7, 5, 0) + milliseconds(999), "SavedDate");
        EXPECT_EQ(store.typeOf("SavedDate"), cs::PrefType::Text);
        EXPECT_EQ(store.getText("SavedDate"), "03/09/2025 07:05:00");
        EXPECT_EQ(DateTimeExtension::FormatDate(utc(1999, 12, 31, 23, 59, 59)), "12/31/1999 23:59:59");
        EXPECT_EQ(DateTimeExtension::FormatDate(utc(2024, 2, 29, 0, 0, 0)), "02/29/2024 00:00:00");
        // Before the epoch, truncation still goes towards the past.
        EXPECT_EQ(DateTimeExtension::FormatDate(utc(1969, 12, 31, 23, 59, 59) + milliseconds(500)),
                  "12/31/1969 23:59:59");
    }
    {
        ScopedTimeZone tz("America/New_York");  // EDT began 2025-03-09 02:00 local
        // The change at 02:00 EST is 07:00 UTC, so this instant is five minutes after it and uses
        // UTC-4. The January one below uses UTC-5: 17:30 becomes 12:30.
        EXPECT_EQ(DateTimeExtension::FormatDate(utc(2025, 3, 9, 7, 5, 0)), "03/09/2025 03:05:00");
        EXPECT_EQ(DateTimeExtension::FormatDate(utc(2025, 1, 15, 17, 30, 0)), "01/15/2025 12:30:00");
    }
    {
        ScopedTimeZone tz("Asia/Kolkata");
        // India is 5:30 ahead of UTC, which carries this time over midnight into the next day,
        // month and year.
        EXPECT_EQ(DateTimeExtension::FormatDate(utc(2025, 12, 31, 20, 0, 1)), "01/01/2026 01:30:01");
    }
}

TEST_F(DateTimeExtensionTest, LocaleDoesNotChangeTheForm) {
    // With a null argument setlocale only asks. The answer is copied because later calls may
    // overwrite it.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    for (const char* loc : {"de_DE.UTF-8", "fr_FR.UTF-8", "ar_EG.UTF-8", "C.UTF-8"}) {
        // A locale that is not installed is skipped, so the test covers only those the machine
        // has.
        if (!std::setlocale(LC_ALL, loc)) continue;
        ScopedTimeZone tz("UTC0");
        EXPECT_EQ(DateTimeExtension::FormatDate(utc(2025, 3, 9, 7, 5, 0)), "03/09/2025 07:05:00") << loc;
        EXPECT_EQ(DateTimeExtension::ParseDate("03/09/2025 07:05:00"), utc(2025, 3, 9, 7, 5, 0)) << loc;
    }
    // The locale belongs to the whole process and would otherwise reach later tests.
    std::setlocale(LC_ALL, before.c_str());
}

TEST_F(DateTimeExtensionTest, RoundTripToTheSecond) {
    // A fixed seed, so each run tries the same instants.
    std::mt19937_64 rng(77);
    // 1971 to 2100
    std::uniform_int_distribution<long long> ms(31536000000LL, 4102444800000LL);
    // The zones differ in kind: no offset, a half-hour offset, ordinary summer time, a summer time
    // shift of only half an hour (Lord Howe) and an offset with 45 minutes (Chatham).
    for (const char* zone : {"UTC0", "Asia/Kolkata", "Europe/Berlin", "America/New_York", "Australia/Lord_Howe",
                             "Pacific/Chatham"}) {
        ScopedTimeZone tz(zone);
        SCOPED_TRACE(zone);
        int ambiguous = 0;
        for (int i = 0; i < 3000; ++i) {
            const DateTime t = DateTime(milliseconds(ms(rng)));
            DateTimeExtension::SaveDate(store, t, "SavedDate");
            const DateTime back = DateTimeExtension::GetSavedDate(store, "SavedDate");
            // The text holds whole seconds, so the milliseconds are lost.
            const DateTime expected = floor<seconds>(t);
            if (back != expected) {
                // Only the repeated hour when clocks go back may come back
                // as the other of its two instants; its text is the same.
                ++ambiguous;
                // Either of the two instants may come back, so the difference is taken from the
                // later one to keep it positive.
                const auto diff = back > expected ? back - expected : expected - back;
                EXPECT_LE(diff, hours(1)) << store.getText("SavedDate");
                EXPECT_EQ(DateTimeExtension::FormatDate(back), store.getText("SavedDate"));
            }
        }
        // One repeated hour in the 8766 of a year makes about 0.34 of 3000 random instants fall
        // into it, so more than 10 mismatches in a zone means something else is wrong.
        EXPECT_LE(ambiguous, 10);
    }
    EXPECT_TRUE(cs::takeLogLines().empty());
}

TEST_F(DateTimeExtensionTest, RoundTripThroughTheSqliteStore) {
    ScopedTimeZone tz("Europe/Berlin");
    prefs_test::TempDir dir;
    const DateTime t = utc(2025, 6, 1, 10, 11, 12) + milliseconds(345);
    {
        // This store is closed at the end of the block, so the one opened below has to read the
        // date from the file.
        cs::SqlitePreferences s(dir / "prefs.sqlite");
        DateTimeExtension::SaveDate(s, t, "SavedDate");
    }
    cs::SqlitePreferences s(dir / "prefs.sqlite");
    // Berlin is two hours ahead of UTC in June.
    EXPECT_EQ(s.getText("SavedDate"), "06/01/2025 12:11:12");
    EXPECT_EQ(DateTimeExtension::GetSavedDate(s, "SavedDate"), utc(2025, 6, 1, 10, 11, 12));
}

TEST_F(DateTimeExtensionTest, AbsentKeyReturnsNow) {
    cs::ScopedClockOverride clock(utc(2025, 5, 5, 12, 0, 0) + milliseconds(250));
    // The result keeps its 250 ms: the current time is returned as it is, not cut to seconds like
    // a saved date.
    EXPECT_EQ(DateTimeExtension::GetSavedDate(store, "SavedDate"), clock.now());
    clock.advance(hours(30));
    // 12:00 plus 30 hours is 18:00 on the next day.
    EXPECT_EQ(DateTimeExtension::GetSavedDate(store, "SavedDate"), utc(2025, 5, 6, 18, 0, 0) + milliseconds(250));
    EXPECT_FALSE(store.hasKey("SavedDate"));  // reading does not create it
    EXPECT_TRUE(cs::takeLogLines().empty());  // absence is normal, not logged
}

TEST_F(DateTimeExtensionTest, DailyRewardUse) {
    ScopedTimeZone tz("America/New_York");
    // 10:00 EST the day before DST starts; 1440 minutes later it is 11:00 EDT.
    cs::ScopedClockOverride clock(utc(2025, 3, 8, 15, 0, 0));
    // The 1440 minutes are elapsed time, added to the instant and not to the wall clock, so the
    // text shows 11:00 and not 10:00.
    DateTimeExtension::SaveDate(store, cs::localNow() + minutes(1440), "SavedDate");
    EXPECT_EQ(store.getText("SavedDate"), "03/09/2025 11:00:00");
    const DateTime due = DateTimeExtension::GetSavedDate(store, "SavedDate");
    EXPECT_EQ(due, utc(2025, 3, 9, 15, 0, 0));
    EXPECT_GT(due, cs::localNow());
    clock.advance(hours(24));
    // Exactly 24 hours later the two are equal, so a reward counts as due at that very moment.
    EXPECT_LE(due, cs::localNow());
}

TEST_F(DateTimeExtensionTest, BadTextIsTreatedAsAbsentAndLogged) {
    ScopedTimeZone tz("UTC0");
    const DateTime now = utc(2030, 1, 2, 3, 4, 5);
    cs::ScopedClockOverride clock(now);
    // The last text contains a NUL and is given its length of 20; without that it would end after
    // the date and no longer test a NUL in the middle.
    const std::vector<std::string> bad = {
        "13/01/2025 10:00:00",  // month 13
        "00/01/2025 10:00:00",  // month 0
        "01/00/2025 10:00:00",  // day 0
        "01/32/2025 10:00:00",  // day 32
        "04/31/2025 10:00:00",  // 31 April
        "02/29/2025 10:00:00",  // not a leap year
        "02/29/2100 10:00:00",  // not a leap year either
        "12/31/9999 23:59:59",  // beyond what the clock holds (nanoseconds from 1970)
        "01/01/0000 00:00:00",  // before it
        "01/02/2025 24:00:00",  // hour 24
        "01/02/2025 10:60:00",  // minute 60
        "01/02/2025 10:00:61",  // second 61
        "1/2/2025 1:02:03",     // missing zeros
        "01/02/25 10:00:00",    // two-digit year
        "2025-01-02 10:00:00",  // another form
        "01/02/2025T10:00:00",
        "01/02/2025 10:00:00 ",  // trailing space
        " 01/02/2025 10:00:00",
        "01/02/2025 10:00:00Z",
        "01/02/2025 10:00",
        "+1/02/2025 10:00:00",
        "01/02/2025 10:00:0\xd9",
        "hello",
        "",
        std::string("01/02/2025\0 10:00:00", 20),
    };
    for (const auto& text : bad) {
        SCOPED_TRACE(text);
        store.setText("SavedDate", text);
        // ParseDate reports a bad text by an empty result, while GetSavedDate falls back to the
        // current time. Both calls together may log only one line.
        EXPECT_FALSE(DateTimeExtension::ParseDate(text).has_value());
        EXPECT_EQ(DateTimeExtension::GetSavedDate(store, "SavedDate"), now);
        // Taking the lines also clears them, so each text is checked against its own warning.
        const auto lines = cs::takeLogLines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("\"SavedDate\""), std::string::npos) << lines[0];
        if (text == "13/01/2025 10:00:00") {
            EXPECT_NE(lines[0].find("\"13/01/2025 10:00:00\""), std::string::npos) << lines[0];
        }
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix.
        EXPECT_EQ(lines[0].rfind("warning: ", 0), 0u) << lines[0];
    }
    // The good neighbours of the bad texts parse.
    for (const char* good : {"12/01/2025 10:00:00", "04/30/2025 10:00:00", "02/29/2024 10:00:00",
                             "02/29/2000 10:00:00", "01/02/2025 23:59:59", "01/02/2025 00:00:00"}) {
        EXPECT_TRUE(DateTimeExtension::ParseDate(good).has_value()) << good;
    }
}

TEST_F(DateTimeExtensionTest, KeyOfAnotherTypeIsBadText) {
    cs::ScopedClockOverride clock(utc(2030, 1, 2, 3, 4, 5));
    // A number that looks like a date is not converted: it gets the same fallback and single
    // warning as bad text.
    store.setInt("SavedDate", 20250101);
    EXPECT_EQ(DateTimeExtension::GetSavedDate(store, "SavedDate"), clock.now());
    const auto lines = cs::takeLogLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("\"SavedDate\""), std::string::npos);
}

TEST_F(DateTimeExtensionTest, StaticFormUsesTheInstalledStore) {
    ScopedTimeZone tz("UTC0");
    // Separate from the fixture's store, so the calls without a store argument can only pass
    // through the installed one.
    cs::MemoryPreferences installed;
    cs::PreferencesInstall::install(&installed);
    DateTimeExtension::SaveDate(utc(2025, 7, 4, 1, 2, 3), "SavedDate");
    EXPECT_EQ(installed.getText("SavedDate"), "07/04/2025 01:02:03");
    EXPECT_EQ(DateTimeExtension::GetSavedDate("SavedDate"), utc(2025, 7, 4, 1, 2, 3));
    // Set only now: the saved date above must come back without regard to the clock, while the
    // absent key returns this time.
    cs::ScopedClockOverride clock(utc(2031, 1, 1, 0, 0, 0));
    EXPECT_EQ(DateTimeExtension::GetSavedDate("Other"), clock.now());
    // The installed pointer refers to a local variable, so it has to be withdrawn before the test
    // returns.
    cs::PreferencesInstall::uninstall();
}

}  // namespace
