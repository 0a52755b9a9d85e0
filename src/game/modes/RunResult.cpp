#include "game/modes/RunResult.h"

#include <algorithm>
#include <string>

#include "game/core/SceneSteps.h"
#include "game/modes/mission/MissionResult.h"
#include "platform/Fields.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"

void RunResult::declare(cs::Fields& f) {
    f.field("drivingcontrols", drivingcontrols);
    f.field("notwhile", notwhile);
    f.field("stars", stars);
    f.field("timetext", timetext);
    f.field("cashtext", cashtext);
    f.field("newbest", newbest);
}

void RunResult::update() {
    if (!finished_ && driving()) drivingSeconds_ += runtime().deltaTime();
}

bool RunResult::driving() const {
    if (!drivingcontrols || !drivingcontrols->activeInHierarchy()) return false;
    return std::none_of(notwhile.begin(), notwhile.end(),
                        [](const cs::SceneObject* panel) { return panel && panel->activeInHierarchy(); });
}

void RunResult::runCompleted(saved::StarsKey starsKey, int level, int earned, std::optional<int> cash) {
    if (finished_) return;  // a second finish trigger in the same run changes nothing
    finished_ = true;
    MissionResult::showStarsAndTime(stars, timetext, earned, drivingSeconds_);
    if (cashtext) {
        steps::show(&cashtext->object(), cash.has_value());
        if (cash) cashtext->setText("+" + std::to_string(*cash) + " CASH");
    }
    steps::show(newbest, saved::keepBestStars(runtime().prefs(), starsKey, level, earned));
}
