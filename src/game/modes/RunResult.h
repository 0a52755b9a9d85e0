#pragma once
// The result rows of a completion panel in the precision-parking and route
// modes: stars, the time spent driving, the cash the run brought in (where a
// mode pays any) and whether the stars beat the level's best, which is saved
// for the level list. The stars and time are read the way the parking
// mode's panel reads them (MissionResult).
#include <optional>
#include <vector>

#include "game/core/SavedKeys.h"
#include "platform/Component.h"

namespace cs {
class Label;
}

class RunResult : public cs::Component {
public:
    void declare(cs::Fields& f) override;
    void update() override;

    // Called by the mode in the frame the run is won: stops the clock, fills
    // the rows and keeps the best. `cash` empty hides the cash row.
    void runCompleted(saved::StarsKey starsKey, int level, int stars, std::optional<int> cash);

    // Time runs while these driving controls are on screen and none of
    // `notwhile` is (a pause panel, a "please wait"), at the game's pace, so
    // a frozen game adds nothing.
    cs::SceneObject* drivingcontrols = nullptr;
    std::vector<cs::SceneObject*> notwhile;
    std::vector<cs::Label*> stars;  // left to right
    cs::Label* timetext = nullptr;
    cs::Label* cashtext = nullptr;
    cs::SceneObject* newbest = nullptr;

    double drivingSeconds() const { return drivingSeconds_; }
    bool finished() const { return finished_; }

private:
    bool driving() const;

    double drivingSeconds_ = 0.0;
    bool finished_ = false;
};
