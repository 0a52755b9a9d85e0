#include "game/modes/mission/MissionResult.h"

#include "game/core/SavedKeys.h"
#include "game/modes/mission/GameManager.h"
#include "platform/Fields.h"

void MissionResult::declare(cs::Fields& f) {
    f.field("drivingcontrols", drivingcontrols);
    declareRows(f);
}

// The chances the level starts with are the scene's; a crash spends them later.
void MissionResult::start() {
    if (const GameManager* gm = GameManager::Instance) startChances_ = gm->totalchances;
}

void MissionResult::levelCompleted(int level, int chancesLeft, int cashEarned) {
    runCompleted(saved::parkingLevelStars, level, starsFor(startChances_, chancesLeft), cashEarned);
}
