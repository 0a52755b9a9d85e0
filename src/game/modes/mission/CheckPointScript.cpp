/*
 * Defines the class-wide instance slot and declares it, with the restart points, by name.
 */
#include "game/modes/mission/CheckPointScript.h"

#include "platform/Fields.h"

CheckPointScript* CheckPointScript::CheckPointScriptobject = nullptr;

void CheckPointScript::declare(cs::Fields& f) {
    f.field("AllCheckpoints", AllCheckpoints);
    f.shared("CheckPointScriptobject", CheckPointScriptobject);
}
