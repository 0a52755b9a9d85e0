#include "game/modes/mission/MissionResult.h"

#include <algorithm>
#include <cmath>

#include "game/core/SavedKeys.h"
#include "game/core/SceneSteps.h"
#include "game/modes/mission/GameManager.h"
#include "platform/Fields.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"

void MissionResult::declare(cs::Fields& f) {
    f.field("drivingcontrols", drivingcontrols);
    f.field("stars", stars);
    f.field("timetext", timetext);
    f.field("cashtext", cashtext);
    f.field("newbest", newbest);
}

// The chances the level starts with are the scene's; a crash spends them later.
void MissionResult::start() {
    if (const GameManager* gm = GameManager::Instance) startChances_ = gm->totalchances;
}

void MissionResult::update() {
    if (!finished_ && drivingcontrols && drivingcontrols->activeInHierarchy()) drivingSeconds_ += runtime().deltaTime();
}

void MissionResult::levelCompleted(int level, int chancesLeft, int cashEarned) {
    finished_ = true;
    const int earned = starsFor(startChances_, chancesLeft);
    showStarsAndTime(stars, timetext, earned, drivingSeconds_);
    if (cashtext) cashtext->setText("+" + std::to_string(cashEarned) + " CASH");
    steps::show(newbest, saved::keepBestStars(runtime().prefs(), level, earned));
}

void MissionResult::showStarsAndTime(const std::vector<cs::Label*>& stars, cs::Label* timetext, int earned,
                                     double seconds) {
    for (std::size_t k = 0; k < stars.size(); ++k)
        if (stars[k]) stars[k]->color = static_cast<int>(k) < earned ? kStarLit : kStarDim;
    if (timetext) timetext->setText("TIME " + clockText(seconds));
}

int MissionResult::starsFor(int startChances, int chancesLeft) {
    const int used = std::max(0, startChances - chancesLeft);
    return std::clamp(saved::kMaxStars - used, 1, saved::kMaxStars);
}

std::string MissionResult::clockText(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0.0) seconds = 0.0;
    const auto whole = static_cast<long long>(std::min(seconds, 359999.0));  // 99:59:59 at most
    const long long h = whole / 3600, m = (whole / 60) % 60, s = whole % 60;
    auto two = [](long long v) { return (v < 10 ? "0" : "") + std::to_string(v); };
    return h > 0 ? std::to_string(h) + ":" + two(m) + ":" + two(s) : std::to_string(m) + ":" + two(s);
}
