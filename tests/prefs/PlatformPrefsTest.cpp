// cs::preferences(), the store the engine installs for it, and the injectable clock.
#include <chrono>

#include <gtest/gtest.h>

#include "engine/prefs/PreferencesInstall.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/MemoryPreferences.h"
#include "platform/Preferences.h"
#include "support/QuietLog.h"

using namespace std::chrono;

namespace {

// Covers two process-wide services, the preference registry and the clock. preferences() gives the
// installed store, or one shared fallback when none is installed, and the fallback keeps its
// values while another store stands in front of it. localNow() reads the innermost live override,
// and the system clock once the last one has gone out of scope. Both are global, so whatever one
// test leaves installed reaches the next.
TEST(PreferencesRegistry, FallbackWhenNothingInstalled) {
    const cs::test::QuietLog quiet;
    cs::PreferencesInstall::uninstall();
    cs::Preferences& a = cs::preferences();
    cs::Preferences& b = cs::preferences();
    EXPECT_EQ(&a, &b);  // one process-wide fallback
    a.setInt("fallback_key", 3);
    EXPECT_EQ(cs::preferences().getInt("fallback_key"), 3);
    EXPECT_EQ(cs::preferences().typeOf("fallback_key"), cs::PrefType::Int);

    cs::MemoryPreferences mine;
    cs::PreferencesInstall::install(&mine);
    EXPECT_EQ(&cs::preferences(), &mine);
    EXPECT_FALSE(cs::preferences().hasKey("fallback_key"));
    cs::preferences().setText("t", "x");
    EXPECT_EQ(mine.getText("t"), "x");

    // The registry hands out the address of mine, a local, so it has to let go before mine is
    // destroyed.
    cs::PreferencesInstall::uninstall();
    EXPECT_EQ(&cs::preferences(), &a);
    EXPECT_EQ(cs::preferences().getInt("fallback_key"), 3);
}

TEST(Clock, SystemClockByDefault) {
    const auto before = system_clock::now();
    const auto now = cs::localNow();
    const auto after = system_clock::now();
    EXPECT_LE(before, now);
    EXPECT_LE(now, after);
}

TEST(Clock, OverridesNestAndRestore) {
    const cs::DateTime t1 = cs::DateTime(seconds(1'700'000'000));
    {
        cs::ScopedClockOverride outer(t1);
        EXPECT_EQ(cs::localNow(), t1);
        outer.advance(minutes(1440));
        EXPECT_EQ(cs::localNow(), t1 + hours(24));
        {
            int calls = 0;
            // The callable runs at each localNow(), so calls goes to 1 and then 2; it is declared
            // first because inner refers to it.
            cs::ScopedClockOverride inner([&] { return cs::DateTime(seconds(++calls)); });
            EXPECT_EQ(cs::localNow(), cs::DateTime(seconds(1)));
            EXPECT_EQ(cs::localNow(), cs::DateTime(seconds(2)));
        }
        EXPECT_EQ(cs::localNow(), t1 + hours(24));
        outer.set(t1);
        EXPECT_EQ(cs::localNow(), t1);
    }
    EXPECT_LT(abs(cs::localNow() - system_clock::now()), seconds(5));
}

}  // namespace
