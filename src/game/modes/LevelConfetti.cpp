#include "game/modes/LevelConfetti.h"

#include "game/core/SceneSteps.h"
#include "game/modes/mission/MissionSupport.h"
#include "platform/Fields.h"
#include "platform/SceneObject.h"

void LevelConfetti::declare(cs::Fields& f) {
    f.field("confetti", holders);
    f.field("confettisound", sound);
}

void LevelConfetti::burst(int level) const {
    cs::SceneObject* holder = mission::entryAt(holders, level);
    // The sound belongs to the burst: a level without confetti stays quiet.
    if (!holder) return;
    steps::show(holder);
    steps::play(sound);
}
