// The daily reward on an injected clock that follows game time: six paying
// days, the seventh that pays nothing, the live countdown and restarts.
#include <chrono>
#include <cmath>
#include <filesystem>

#include "FrontendFixture.h"
#include "engine/RegisterEngine.h"
#include "engine/prefs/SqlitePreferences.h"
#include "game/frontend/Timer24hrs.h"
#include "platform/Clock.h"

namespace cs::test {
namespace {

using namespace std::chrono;
using namespace std::chrono_literals;

// Ends in a slash so that a child's name can be appended directly.
const std::string Card = "Canvas/DailyPanel/Card/";

// A summer day, away from clock changes, at half a second past the minute.
const DateTime kStart = sys_days{2025y / July / 1} + 10h + 500ms;

class DailyRewardTest : public FrontendFixture {
protected:
    // The device clock: the start moment, plus what the test jumps, plus
    // the game time that has run.
    ScopedClockOverride clock{[this] {
        // Between runs there is no engine and played time counts as zero. A new engine starts its
        // time again, so only the jumps carry over a restart.
        const double played = engine ? engine->time() : 0.0;
        return kStart + jumped + duration_cast<system_clock::duration>(duration<double>(played));
    }};
    system_clock::duration jumped{0};

    void openMenu() { load("MainMenu"); }
    // The frame after showing the panel lets its components run before a test reads their labels.
    void openPanel() {
        object("Canvas/DailyPanel").setActive(true);
        frames(1);
    }
    void closePanel() { object("Canvas/DailyPanel").setActive(false); }
    // The jump happens while the panel is closed, because it is the opening that decides whether a
    // reward is due.
    void reopenAfter(system_clock::duration wait) {
        closePanel();
        jumped += wait;
        openPanel();
    }
    std::string status() { return text(Card + "Status"); }
    std::string countdown() { return text(Card + "Countdown"); }
    // The days whose card is marked claimed, which must be the first ones.
    int markedDays() {
        // Keeps the last marked day and expects each new one to follow it directly. With days 1
        // and 3 marked, day 3 finds marked at 1 instead of 2 and fails.
        int marked = 0;
        for (int d = 1; d <= 6; ++d)
            if (shown(Card + "DayCard" + std::to_string(d) + "/Claimed")) {
                EXPECT_EQ(marked, d - 1) << "day " << d << " marked after an unmarked day";
                marked = d;
            }
        return marked;
    }
    // Returns 0 when no claim button is shown. Two at once fail the test.
    int shownDay() {
        int day = 0;
        for (int d = 1; d <= 6; ++d)
            if (shown(Card + "Day" + std::to_string(d))) {
                EXPECT_EQ(day, 0) << "two claim buttons shown";
                day = d;
            }
        return day;
    }
};

TEST_F(DailyRewardTest, FirstRunOffersDayOneAtOnce) {
    openMenu();
    ASSERT_TRUE(press("Canvas/MainPanel/Daily"));
    frames(1);
    EXPECT_EQ(status(), "Claim Your Reward!!");
    EXPECT_EQ(shownDay(), 1);
    EXPECT_EQ(markedDays(), 0);
    // Opening the panel already writes the state: the day on offer in "Rewardscore", with
    // "Rewards" and "once" at 1 until a claim sets both to 0.
    EXPECT_FLOAT_EQ(prefs().getFloat("Rewardscore"), 1.0f);
    EXPECT_FLOAT_EQ(prefs().getFloat("Rewards"), 1.0f);
    EXPECT_EQ(prefs().getInt("once"), 1);
}

TEST(DailyRewardDays, ClaimedDaysFollowTheSavedCountAndStayInTheSixDays) {
    // While a reward is waiting the count includes the day not yet claimed, so 1 gives 0 and 7
    // gives 6. Fractions are dropped, counts above six stop at 6, and negative or NaN counts give
    // 0.
    const struct {
        float count;
        bool waiting;
        int claimed;
    } kCases[] = {{0, false, 0},  {1, true, 0},    {1, false, 1},  {6, false, 6},   {7, true, 6},
                  {7, false, 6},  {1e9f, false, 6}, {-3, false, 0}, {2.5f, false, 2}, {NAN, false, 0}};
    for (const auto& c : kCases)
        EXPECT_EQ(Timer24hrs::claimedDays(c.count, c.waiting), c.claimed) << c.count << (c.waiting ? " waiting" : "");
}

TEST_F(DailyRewardTest, SixDaysPayTheirAmountsAndTheSeventhPaysNothing) {
    // A count unlike any payout, so the label check below shows that claims leave it alone.
    prefs().setInt("coins", 42);
    openMenu();
    openPanel();
    // The menu shows what a claim added instead of the "coins" count; a
    // label given the old field still receives it.
    Label& coins = engine->graph().createRoot("CoinsProbe").add<Label>();
    object("Canvas/DailyPanel").get<Timer24hrs>()->highscoretext = &coins;
    int cash = 0;
    for (int day = 1; day <= 6; ++day) {
        SCOPED_TRACE("day " + std::to_string(day));
        EXPECT_EQ(status(), "Claim Your Reward!!");
        ASSERT_EQ(shownDay(), day);
        ASSERT_TRUE(press(Card + "Day" + std::to_string(day)));
        // The table starts at index 0, so day 1 pays entry 0.
        cash += Timer24hrs::kDayCash[static_cast<std::size_t>(day - 1)];
        EXPECT_EQ(prefs().getInt("Total_Cash"), cash);
        EXPECT_FLOAT_EQ(prefs().getFloat("Rewards"), 0.0f);
        EXPECT_EQ(prefs().getInt("once"), 0);
        EXPECT_EQ(coins.text(), "42");
        EXPECT_EQ(text(Card + "Claimed"),
                  "DAY " + std::to_string(day) + ": +" +
                      std::to_string(Timer24hrs::kDayCash[static_cast<std::size_t>(day - 1)]) + " CASH ADDED");
        EXPECT_EQ(markedDays(), day);
        frames(1);
        EXPECT_EQ(status(), "No Reward Yet!!");
        // One frame after the claim slightly less than 24 hours remain, and the part of a second
        // is dropped.
        EXPECT_EQ(countdown(), "23:59:59");
        EXPECT_EQ(shownDay(), 0);
        // A full day on, the next opening offers the next day. After the sixth claim this moves
        // the count to 7.
        reopenAfter(24h);
        EXPECT_EQ(text(Card + "Claimed"), "") << "a fresh opening has claimed nothing yet";
        EXPECT_EQ(markedDays(), day) << "the day just claimed stays marked while the next one is offered";
    }
    // Comes to 30350, written out so that a changed payout table is noticed.
    EXPECT_EQ(cash, 2500 + 3500 + 4000 + 5500 + 6950 + 7900);
    EXPECT_FLOAT_EQ(prefs().getFloat("Rewardscore"), 7.0f);
    EXPECT_EQ(status(), "Claim Your Reward!!");
    // Day seven has the claim text but no button, so the claim is called directly below and must
    // add nothing.
    EXPECT_EQ(shownDay(), 0);
    object("Canvas/DailyPanel").get<Timer24hrs>()->ClaimReward();
    EXPECT_EQ(prefs().getInt("Total_Cash"), cash);
}

TEST_F(DailyRewardTest, ReopeningTenMinutesLaterStillWaitsAndCountsDown) {
    openMenu();
    openPanel();
    ASSERT_TRUE(press(Card + "Day1"));
    reopenAfter(10min);
    EXPECT_EQ(status(), "No Reward Yet!!");
    // Ten minutes and the frames since the claim are gone, so slightly less than 23:50:00 is left.
    EXPECT_EQ(countdown(), "23:49:59");
    EXPECT_EQ(shownDay(), 0);
    seconds(3.0);
    EXPECT_EQ(countdown(), "23:49:56");
}

TEST_F(DailyRewardTest, ReopeningAnUnclaimedRewardDoesNotAdvanceTheDay) {
    openMenu();
    openPanel();
    reopenAfter(5min);
    // More than a day passes, but day one was never claimed, so it stays on offer.
    reopenAfter(30h);
    EXPECT_FLOAT_EQ(prefs().getFloat("Rewardscore"), 1.0f);
    EXPECT_EQ(shownDay(), 1);
}

TEST_F(DailyRewardTest, CountdownStopsAtZeroAndTheRewardWaitsForTheNextOpening) {
    openMenu();
    openPanel();
    ASSERT_TRUE(press(Card + "Day1"));
    reopenAfter(24h - 3s);
    // Slightly under three seconds remain once the panel has run a frame, which shows as 2.
    EXPECT_EQ(countdown(), "0:0:2");
    // Runs past the end of the wait with the panel open: the countdown holds at zero and no button
    // appears until the panel is opened again.
    seconds(5.0);
    EXPECT_EQ(countdown(), "0:0:0");
    EXPECT_EQ(status(), "No Reward Yet!!");
    EXPECT_EQ(shownDay(), 0);
    reopenAfter(0s);
    EXPECT_EQ(status(), "Claim Your Reward!!");
    EXPECT_EQ(shownDay(), 2);
}

TEST_F(DailyRewardTest, SettingTheClockForwardMakesTheRewardDueEarly) {
    openMenu();
    openPanel();
    ASSERT_TRUE(press(Card + "Day1"));
    // Three days at once still move the reward on by a single day.
    reopenAfter(72h);
    EXPECT_EQ(shownDay(), 2);
}

// The saved state lives in the store: a new run on the same file carries on.
TEST_F(DailyRewardTest, TheWaitAndAnUnclaimedRewardSurviveRestarts) {
    const TempDir dir;
    const auto file = dir / "daily.db";
    // Plays one run of the game on the shared file: a fresh store and engine, the panel opened,
    // then the checks.
    auto run = [&](auto&& body) {
        EngineOptions options;
        options.prefs = std::move(SqlitePreferences::open(file).store);
        startEngine(std::move(options));
        openMenu();
        openPanel();
        body();
        // Ends the run here, so the next one opens the file with no engine left from this one.
        engine.reset();
    };
    run([&] { EXPECT_EQ(shownDay(), 1); });
    // The second run finds day one still unclaimed and must not advance it, then claims it to
    // start the wait the third run checks.
    run([&] {
        EXPECT_EQ(shownDay(), 1);
        EXPECT_FLOAT_EQ(prefs().getFloat("Rewardscore"), 1.0f);
        ASSERT_TRUE(press(Card + "Day1"));
    });
    jumped += 10min;
    run([&] {
        EXPECT_EQ(status(), "No Reward Yet!!");
        // Finding the text at position 0 tests only the start, which leaves the seconds open.
        EXPECT_EQ(countdown().rfind("23:49:", 0), 0u) << countdown();
    });
}

TEST(DailyRewardText, CountdownShowsPlainHoursMinutesSeconds) {
    struct Case {
        system_clock::duration remaining;
        const char* text;
    };
    // Parts are not padded with zeros and a part of a second is dropped. Negative time shows as
    // zero, and whole days fall away: 25h 2min gives "1:2:0".
    const Case cases[] = {{23h + 5min + 9s, "23:5:9"}, {24h - 1s, "23:59:59"}, {0s, "0:0:0"},
                          {-3s, "0:0:0"}, {1h + 500ms, "1:0:0"}, {25h + 2min, "1:2:0"}};
    for (const Case& c : cases) EXPECT_EQ(Timer24hrs::countdownText(c.remaining), c.text);
}

}  // namespace
}  // namespace cs::test
