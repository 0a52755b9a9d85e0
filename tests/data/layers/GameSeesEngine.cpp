// Compiled with the game's include paths: an engine header must not be
// found, so game code cannot reach behind the platform interfaces.
#include "engine/core/Engine.h"

int probe() { return 0; }
