#pragma once
// The parking mode's completion panel: the result rows of every mode's panel
// (RunResult), with three stars for a run without a restart and one fewer for
// each try used, and the best kept under the parking levels' stars. Its clock
// needs no `notwhile` panels: the driving controls it watches are off screen
// during a pause, a panel and the opening countdown.
#include "game/modes/RunResult.h"

class MissionResult : public RunResult {
public:
    void declare(cs::Fields& f) override;
    void start() override;

    // Called by the controller in the frame it takes the completion.
    void levelCompleted(int level, int chancesLeft, int cashEarned);

private:
    int startChances_ = 0;
};
