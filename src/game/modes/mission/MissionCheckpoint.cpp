/*
 * Handles the player's first passage of a checkpoint, moving the role of latest one here through
 * flags that the derived classes own.
 */
#include "game/modes/mission/MissionCheckpoint.h"

#include "game/core/SceneSteps.h"
#include "platform/Fields.h"
#include "platform/SceneObject.h"

void MissionCheckpoint::declareCommon(cs::Fields& f) {
    f.field("checkpointtext", checkpointtext);
    f.field("canvascar", canvascar);
    f.field("checkpoint", checkpoint);
}

void MissionCheckpoint::onTriggerEnter(cs::SceneObject& other) {
    // A reference, so the write below reaches the derived class's own flag and later passages stop
    // at the test.
    bool& notPassed = notPassedFlag();
    if (!other.hasTag("Player") || !notPassed) return;
    latestFlag() = true;
    notPassed = false;
    if (MissionCheckpoint* before = previous()) before->latestFlag() = false;
    steps::hide(marker());
    steps::hide(canvascar);
    steps::show(checkpointtext);
    steps::play(checkpoint);
    startSequence("hidecheckpointtext", hideTextLater());
}

cs::Sequence MissionCheckpoint::hideTextLater() {
    co_await cs::waitSeconds(1.0);
    steps::hide(checkpointtext);
}
