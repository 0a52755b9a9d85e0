#pragma once
// The result rows of a completion panel: stars, the time spent driving, the
// cash the run brought in (where a mode pays any) and whether the stars beat
// the level's best, which is saved for the level list. The precision-parking
// and route modes use it as it is; the parking mode through MissionResult,
// which counts its stars from the chances left.
#include <optional>
#include <string>
#include <vector>

#include "game/core/SavedKeys.h"
#include "platform/Component.h"
#include "platform/Math.h"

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

    static constexpr cs::Vec4 kStarLit{1.0f, 0.84f, 0.2f, 1.0f};
    static constexpr cs::Vec4 kStarDim{0.3f, 0.34f, 0.44f, 1.0f};

    // Stars for a run that began with `startChances` restarts in hand and
    // ended with `chancesLeft`: 3 for none used, at least 1 for finishing.
    static int starsFor(int startChances, int chancesLeft);
    // "0:42", "12:05", "1:02:03"; a negative or unreadable time reads 0:00.
    static std::string clockText(double seconds);

    double drivingSeconds() const { return drivingSeconds_; }
    bool finished() const { return finished_; }

protected:
    // The rows after the clock's fields, declared alike by every panel.
    void declareRows(cs::Fields& f);

private:
    bool driving() const;
    void showStarsAndTime(int earned) const;

    double drivingSeconds_ = 0.0;
    bool finished_ = false;
};
