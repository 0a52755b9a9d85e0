/*
 * Lets scene data set backmirror, the object that mirrorView() hands to MirrorSensor.
 */
#include "game/props/mirroractivatorscript.h"

#include "platform/Fields.h"

void mirroractivatorscript::declare(cs::Fields& f) { f.field("backmirror", backmirror); }
