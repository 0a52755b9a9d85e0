/*
 * Adds up driving time frame by frame until the run is reported complete, then fills the result
 * rows once from that time, the stars earned and any cash. The finished flag set by runCompleted()
 * both stops the clock in update() and turns away a second report.
 */
#include "game/modes/RunResult.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/core/SceneSteps.h"
#include "platform/Fields.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"

void RunResult::declare(cs::Fields& f) {
    f.field("drivingcontrols", drivingcontrols);
    f.field("notwhile", notwhile);
    declareRows(f);
}

void RunResult::declareRows(cs::Fields& f) {
    f.field("stars", stars);
    f.field("timetext", timetext);
    f.field("cashtext", cashtext);
    f.field("newbest", newbest);
}

void RunResult::update() {
    if (!finished_ && driving()) drivingSeconds_ += runtime().deltaTime();
}

bool RunResult::driving() const {
    // Without driving controls set, the clock stays at zero and the time row reads 0:00.
    if (!drivingcontrols || !drivingcontrols->activeInHierarchy()) return false;
    // Null entries are passed over, and an empty list leaves the decision to the controls alone.
    return std::none_of(notwhile.begin(), notwhile.end(),
                        [](const cs::SceneObject* panel) { return panel && panel->activeInHierarchy(); });
}

void RunResult::runCompleted(saved::StarsKey starsKey, int level, int earned, std::optional<int> cash) {
    if (finished_) return;  // a second finish trigger in the same run changes nothing
    finished_ = true;
    showStarsAndTime(earned);
    if (cashtext) {
        // An amount of 0 still counts as cash and shows "+0 CASH"; only an empty value hides the
        // row.
        steps::show(&cashtext->object(), cash.has_value());
        if (cash) cashtext->setText("+" + std::to_string(*cash) + " CASH");
    }
    // The argument is evaluated even when newbest is null, so the best is kept in scenes without
    // that marker.
    steps::show(newbest, saved::keepBestStars(runtime().prefs(), starsKey, level, earned));
}

// Lights the first `earned` stars, dims the rest and writes the time row.
void RunResult::showStarsAndTime(int earned) const {
    for (std::size_t k = 0; k < stars.size(); ++k)
        if (stars[k]) stars[k]->color = static_cast<int>(k) < earned ? kStarLit : kStarDim;
    if (timetext) timetext->setText("TIME " + clockText(drivingSeconds_));
}

int RunResult::starsFor(int startChances, int chancesLeft) {
    const int used = std::max(0, startChances - chancesLeft);
    // With a maximum of 3, starting on 3 chances and ending on 2 gives 2 stars; using 5 would give
    // -2, which the clamp raises to 1.
    return std::clamp(saved::kMaxStars - used, 1, saved::kMaxStars);
}

std::string RunResult::clockText(double seconds) {
    // Must come before the cast below, because converting NaN or an infinity to an integer is
    // undefined.
    if (!std::isfinite(seconds) || seconds < 0.0) seconds = 0.0;
    const auto whole = static_cast<long long>(std::min(seconds, 359999.0));  // 99:59:59 at most
    // For example, 3723.9 s is cut to 3723, giving h = 1, m = 62 % 60 = 2 and s = 3, so "1:02:03".
    const long long h = whole / 3600, m = (whole / 60) % 60, s = whole % 60;
    auto two = [](long long v) { return (v < 10 ? "0" : "") + std::to_string(v); };
    return h > 0 ? std::to_string(h) + ":" + two(m) + ":" + two(s) : std::to_string(m) + ":" + two(s);
}
