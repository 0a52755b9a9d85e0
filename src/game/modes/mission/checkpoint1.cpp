/*
 * Holds the class-wide slot for the first checkpoint, null at first, and declares its flags and
 * marker by name.
 */
#include "game/modes/mission/checkpoint1.h"

#include "platform/Fields.h"

checkpoint1* checkpoint1::checkpointinstance = nullptr;

void checkpoint1::declare(cs::Fields& f) {
    f.field("checkpointbool", checkpointbool);
    f.field("checkpoint1checkonce", checkpoint1checkonce);
    f.field("sphere", sphere);
    f.shared("checkpointinstance", checkpointinstance);
    declareCommon(f);
}
