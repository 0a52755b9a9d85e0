/*
 * Exposes the flag that WheelDust reads from the ground under the car.
 */
#include "game/props/GroundSurface.h"

#include "platform/Fields.h"

void GroundSurface::declare(cs::Fields& f) { f.field("loose", loose); }
