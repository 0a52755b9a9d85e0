#pragma once
// Marks the pieces of a loop track in a level. It does nothing by itself; the
// track is plain geometry.
#include "platform/Component.h"

class looptrackscript : public cs::Component {};
