/*
 * Runs the daily reward from saved values: the due date, the day count, a flag that the due reward
 * was noticed and a flag that it waits to be claimed. Opening the panel starts CheckTimer, which
 * either counts down or, once per due date, raises the day count and marks the reward as waiting.
 * update then shows that day's button, and ClaimReward pays, saves the next due date and starts
 * CheckTimer again.
 */
#include "game/frontend/Timer24hrs.h"

#include "game/core/SavedKeys.h"
#include "game/core/DateTimeExtension.h"
#include "game/frontend/MenuHelpers.h"
#include "platform/Clock.h"
#include "platform/Fields.h"
#include "platform/Preferences.h"
#include "platform/Runtime.h"
#include "platform/Ui.h"

namespace {
// Fractions of a minute are kept, so even half a second left still counts as waiting.
bool stillToWait(std::chrono::system_clock::duration remaining) {
    return std::chrono::duration<double, std::ratio<60>>(remaining).count() > 0.0;
}
}  // namespace

void Timer24hrs::declare(cs::Fields& f) {
    f.field("txt_timer", txt_timer);
    f.field("txt_timer1", txt_timer1);
    f.field("rewards", rewards);
    f.field("buttons", buttons);
    f.field("highscoretext", highscoretext);
    f.field("claimmarks", claimmarks);
    f.field("claimedtext", claimedtext);
    f.handler("ClaimReward", this, &Timer24hrs::ClaimReward);
    f.sequence("CheckTimer", this, &Timer24hrs::CheckTimer);
}

// The panel checks the clock each time it is opened.
void Timer24hrs::onEnable() {
    // Stops any earlier countdown first, so that reopening the panel cannot leave two of them
    // writing the same label.
    stopAllSequences();
    startSequence("CheckTimer", CheckTimer());
    rewards = runtime().prefs().getFloat(saved::kRewardCount);
    menu::setText(claimedtext, "");
    markClaimedDays();
}

void Timer24hrs::onDisable() { stopAllSequences(); }

void Timer24hrs::update() {
    if (runtime().prefs().getFloat(saved::kRewardWaiting) != 1.0f) return;
    const int day = rewardDay(rewards);
    // Days count from 1 and buttons from 0; day 0 or a day without a button shows nothing.
    if (day > 0 && static_cast<std::size_t>(day) <= buttons.size()) menu::show(buttons[static_cast<std::size_t>(day - 1)], true);
}

cs::Sequence Timer24hrs::CheckTimer() {
    cs::Preferences& prefs = runtime().prefs();
    const cs::DateTime due = DateTimeExtension::GetSavedDate(saved::kRewardDue);
    auto remaining = due - cs::localNow();
    if (stillToWait(remaining)) {
        menu::setText(txt_timer, "No Reward Yet!!");
        showButtons(false);
    } else {
        menu::setText(txt_timer, "Claim Your Reward!!");
        // Without this flag each opening of the panel would raise the day count again for the same
        // reward. ClaimReward resets it for the next due date.
        if (prefs.getInt(saved::kRewardNoticed) == 0) {
            prefs.setInt(saved::kRewardNoticed, 1);
            prefs.setFloat(saved::kRewardWaiting, 1.0f);
            rewards = prefs.getFloat(saved::kRewardCount) + 1.0f;
            prefs.setFloat(saved::kRewardCount, rewards);
        }
    }
    // remaining is refreshed before it is shown, so the last pass can go below zero; countdownText
    // then shows 0:0:0.
    while (stillToWait(remaining)) {
        remaining = due - cs::localNow();
        menu::setText(txt_timer1, countdownText(remaining));
        co_await cs::waitSeconds(1.0);
    }
}

void Timer24hrs::ClaimReward() {
    cs::Preferences& prefs = runtime().prefs();
    prefs.setInt(saved::kRewardNoticed, 0);
    const int day = rewardDay(rewards);
    if (day > 0) {
        const int cash = kDayCash[static_cast<std::size_t>(day - 1)];
        saved::addCash(prefs, cash);
        prefs.setFloat(saved::kRewardWaiting, 0.0f);
        menu::setText(claimedtext, "DAY " + std::to_string(day) + ": +" + std::to_string(cash) + " CASH ADDED");
    }
    menu::setText(highscoretext, std::to_string(prefs.getInt(saved::kCoins)));
    // Needs the waiting flag cleared above, or the day just paid would still count as unclaimed
    // and get no mark.
    markClaimedDays();
    // Must be saved before CheckTimer restarts: with the old date still in place and the noticed
    // flag reset, it would find a reward due and raise the count at once.
    DateTimeExtension::SaveDate(cs::localNow() + kWait, saved::kRewardDue);
    stopAllSequences();
    startSequence("CheckTimer", CheckTimer());
}

void Timer24hrs::showButtons(bool visible) {
    for (cs::SceneObject* b : buttons) menu::show(b, visible);
}

void Timer24hrs::markClaimedDays() {
    const cs::Preferences& prefs = runtime().prefs();
    const int claimed =
        claimedDays(prefs.getFloat(saved::kRewardCount), prefs.getFloat(saved::kRewardWaiting) == 1.0f);
    for (std::size_t k = 0; k < claimmarks.size(); ++k) menu::show(claimmarks[k], static_cast<int>(k) < claimed);
}

// With a count of 3 and the third reward still waiting, 2 days are claimed, so marks 0 and 1 show.
int Timer24hrs::claimedDays(float rewardCount, bool waiting) {
    // A saved count beyond the six days (the seventh due date and on) or
    // below zero still marks only real days.
    const float taken = rewardCount - (waiting ? 1.0f : 0.0f);
    // Written as a negated test so that NaN also gives 0 and never reaches the conversion to int.
    if (!(taken > 0.0f)) return 0;
    return taken >= static_cast<float>(kDayCash.size()) ? static_cast<int>(kDayCash.size()) : static_cast<int>(taken);
}

// Compares exactly, which works because small whole numbers are exact in a float; 2.5 or 7 matches
// no day and gives 0.
int Timer24hrs::rewardDay(float rewards) {
    for (int day = 1; day <= static_cast<int>(kDayCash.size()); ++day)
        if (rewards == static_cast<float>(day)) return day;
    return 0;
}

std::string Timer24hrs::countdownText(std::chrono::system_clock::duration remaining) {
    using namespace std::chrono;
    if (remaining < system_clock::duration::zero()) remaining = system_clock::duration::zero();
    // Drops part seconds. For 83109 s the hours are 23, the minutes 1385 % 60 = 5 and the seconds
    // 9, giving "23:5:9".
    const auto total = duration_cast<seconds>(remaining).count();
    const auto hours = (total / 3600) % 24;  // the hours part of the span, days aside
    const auto minutes = (total / 60) % 60;
    return std::to_string(hours) + ":" + std::to_string(minutes) + ":" + std::to_string(total % 60);
}
