#pragma once
// The daily reward panel: a cash reward due on the first run and then 24
// hours (device clock) after each claim, growing over six reward days. While
// nothing is due it counts down live; the due date is saved, so the wait
// runs on while the game is closed.
#include <array>
#include <chrono>
#include <string>
#include <vector>

#include "platform/Component.h"

namespace cs {
class Label;
}

class Timer24hrs : public cs::Component {
public:
    void declare(cs::Fields& f) override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

    void ClaimReward();

    cs::Label* txt_timer = nullptr;
    cs::Label* txt_timer1 = nullptr;
    float rewards = 0.0f;
    std::vector<cs::SceneObject*> buttons;
    cs::Label* highscoretext = nullptr;
    // What the panel says about the days already taken: one mark per day
    // card (entry 0 is day 1), and a line naming the cash a claim just added.
    std::vector<cs::SceneObject*> claimmarks;
    cs::Label* claimedtext = nullptr;

    static constexpr std::array<int, 6> kDayCash{2500, 3500, 4000, 5500, 6950, 7900};
    static constexpr std::chrono::minutes kWait{1440};

    // Hours, minutes and seconds of a remaining time, e.g. "23:5:9" (a time
    // already past reads 0:0:0).
    static std::string countdownText(std::chrono::system_clock::duration remaining);
    // The reward day on offer (1..6), or 0 when `rewards` names none.
    static int rewardDay(float rewards);
    // How many of the six days have been claimed, from the saved day count
    // and whether that day's reward still waits.
    static int claimedDays(float rewardCount, bool waiting);

private:
    cs::Sequence CheckTimer();
    void showButtons(bool visible);
    void markClaimedDays();
};
