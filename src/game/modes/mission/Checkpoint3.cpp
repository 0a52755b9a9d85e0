/*
 * Supplies MissionCheckpoint with the third checkpoint's flags, marker and predecessor, under this
 * class's own field names.
 */
#include "game/modes/mission/Checkpoint3.h"

#include "game/modes/mission/checkpoint2.h"
#include "platform/Fields.h"

Checkpoint3* Checkpoint3::checkpoint3instance = nullptr;

void Checkpoint3::declare(cs::Fields& f) {
    f.field("checkpoint3bool", checkpoint3bool);
    f.field("Checkpoint3checkonce", Checkpoint3checkonce);
    f.shared("checkpoint3instance", checkpoint3instance);
    f.field("shpere", shpere);
    declareCommon(f);
}

// Read at each call, so it follows whichever second checkpoint is registered then.
MissionCheckpoint* Checkpoint3::previous() const { return checkpoint2::checkpoint2instance; }
