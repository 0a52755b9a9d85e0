/*
 * Holds the class-wide slot for the second checkpoint and links it back to the first.
 */
#include "game/modes/mission/checkpoint2.h"

#include "game/modes/mission/checkpoint1.h"
#include "platform/Fields.h"

checkpoint2* checkpoint2::checkpoint2instance = nullptr;

void checkpoint2::declare(cs::Fields& f) {
    f.field("checkpoint2bool", checkpoint2bool);
    f.field("checkpoint2checkonce", checkpoint2checkonce);
    f.field("shpere", shpere);
    f.shared("checkpoint2instance", checkpoint2instance);
    declareCommon(f);
}

// Read at call time, so it is null while the first checkpoint's slot is empty.
MissionCheckpoint* checkpoint2::previous() const { return checkpoint1::checkpointinstance; }
