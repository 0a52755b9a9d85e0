#include "game/modes/mission/Checkpoint3.h"

#include "game/modes/mission/MissionSupport.h"
#include "game/modes/mission/checkpoint2.h"
#include "platform/Fields.h"

Checkpoint3* Checkpoint3::checkpoint3instance = nullptr;

void Checkpoint3::declare(cs::Fields& f) {
    f.field("checkpoint3bool", checkpoint3bool);
    f.field("Checkpoint3checkonce", Checkpoint3checkonce);
    f.shared("checkpoint3instance", checkpoint3instance);
    f.field("shpere", shpere);
    f.field("canvascar", canvascar);
    f.field("checkpointtext", checkpointtext);
    f.field("checkpoint", checkpoint);
}

void Checkpoint3::awake() {
    if (!checkpoint3instance) checkpoint3instance = this;
}

void Checkpoint3::onDestroy() {
    if (checkpoint3instance == this) checkpoint3instance = nullptr;
}

void Checkpoint3::onTriggerEnter(cs::SceneObject& other) {
    if (!other.hasTag("Player") || !Checkpoint3checkonce) return;
    checkpoint3bool = true;
    Checkpoint3checkonce = false;
    // The first checkpoint keeps its flag: a skipped second checkpoint sends
    // the restart back to the first.
    if (checkpoint2::checkpoint2instance) checkpoint2::checkpoint2instance->checkpoint2bool = false;
    mission::announceCheckpoint(shpere, canvascar, checkpointtext, checkpoint);
    startSequence("hidecheckpointtext", hideTextLater());
}

cs::Sequence Checkpoint3::hideTextLater() { return mission::hideAfterOneSecond(checkpointtext); }
