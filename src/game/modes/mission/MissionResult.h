#pragma once
// The completion panel's account of the run: stars (three for a run without
// a restart, one fewer for each try used), the time spent driving, the cash
// the level paid, and whether the stars beat the level's best, which is
// saved for the level list.
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace cs {
class Label;
}

class MissionResult : public cs::Component {
public:
    void declare(cs::Fields& f) override;
    void start() override;
    void update() override;

    // Called by the controller in the frame it takes the completion.
    void levelCompleted(int level, int chancesLeft, int cashEarned);

    // Time runs while these driving controls are on screen (not during a
    // pause, a panel or the opening countdown).
    cs::SceneObject* drivingcontrols = nullptr;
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
    // Lights the first `earned` stars, dims the rest and writes the time row;
    // every mode's completion panel fills these two rows alike.
    static void showStarsAndTime(const std::vector<cs::Label*>& stars, cs::Label* timetext, int earned,
                                 double seconds);

    double drivingSeconds() const { return drivingSeconds_; }

private:
    int startChances_ = 0;
    double drivingSeconds_ = 0.0;
    bool finished_ = false;
};
