/*
 * Binds the class-wide finish holder and its two cameras to the names they are declared under.
 */
#include "game/modes/mission/FinishGameScript.h"

#include "platform/Fields.h"

FinishGameScript* FinishGameScript::finishGSinstance = nullptr;

void FinishGameScript::declare(cs::Fields& f) {
    f.shared("finishGSinstance", finishGSinstance);
    f.field("staticcamra", staticcamra);
    f.field("rotatablecamera", rotatablecamera);
}
