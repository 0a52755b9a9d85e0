/*
 * Defines the one nitro flag and declares it as shared, since it belongs to the class and not to
 * an instance.
 */
#include "game/props/nitroscript.h"

#include "platform/Fields.h"

bool nitroscript::nitroispredded = false;

void nitroscript::declare(cs::Fields& f) { f.shared("nitroispredded", nitroispredded); }
