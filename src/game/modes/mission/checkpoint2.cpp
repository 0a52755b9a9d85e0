#include "game/modes/mission/checkpoint2.h"

#include "game/modes/mission/MissionSupport.h"
#include "game/modes/mission/checkpoint1.h"
#include "platform/Fields.h"

checkpoint2* checkpoint2::checkpoint2instance = nullptr;

void checkpoint2::declare(cs::Fields& f) {
    f.field("checkpoint2bool", checkpoint2bool);
    f.field("checkpoint2checkonce", checkpoint2checkonce);
    f.field("shpere", shpere);
    f.field("checkpointtext", checkpointtext);
    f.field("canvascar", canvascar);
    f.field("checkpoint", checkpoint);
    f.shared("checkpoint2instance", checkpoint2instance);
}

void checkpoint2::awake() {
    if (!checkpoint2instance) checkpoint2instance = this;
}

void checkpoint2::onDestroy() {
    if (checkpoint2instance == this) checkpoint2instance = nullptr;
}

void checkpoint2::onTriggerEnter(cs::SceneObject& other) {
    if (!other.hasTag("Player") || !checkpoint2checkonce) return;
    checkpoint2bool = true;
    checkpoint2checkonce = false;
    if (checkpoint1::checkpointinstance) checkpoint1::checkpointinstance->checkpointbool = false;
    mission::announceCheckpoint(shpere, canvascar, checkpointtext, checkpoint);
    startSequence("hidecheckpointtext", hideTextLater());
}

cs::Sequence checkpoint2::hideTextLater() { return mission::hideAfterOneSecond(checkpointtext); }
