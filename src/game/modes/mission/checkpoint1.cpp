#include "game/modes/mission/checkpoint1.h"

#include "game/modes/mission/MissionSupport.h"
#include "platform/Fields.h"

checkpoint1* checkpoint1::checkpointinstance = nullptr;

void checkpoint1::declare(cs::Fields& f) {
    f.field("checkpointbool", checkpointbool);
    f.field("checkpoint1checkonce", checkpoint1checkonce);
    f.field("sphere", sphere);
    f.field("checkpointtext", checkpointtext);
    f.field("canvascar", canvascar);
    f.shared("checkpointinstance", checkpointinstance);
    f.field("checkpoint", checkpoint);
}

void checkpoint1::awake() {
    if (!checkpointinstance) checkpointinstance = this;
}

void checkpoint1::onDestroy() {
    if (checkpointinstance == this) checkpointinstance = nullptr;
}

void checkpoint1::onTriggerEnter(cs::SceneObject& other) {
    if (!other.hasTag("Player") || !checkpoint1checkonce) return;
    checkpointbool = true;
    checkpoint1checkonce = false;
    mission::announceCheckpoint(sphere, canvascar, checkpointtext, checkpoint);
    startSequence("hidecheckpointtext", hideTextLater());
}

cs::Sequence checkpoint1::hideTextLater() { return mission::hideAfterOneSecond(checkpointtext); }
