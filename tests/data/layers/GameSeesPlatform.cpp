// Compiled with the game's include paths: the platform's and the game's own
// headers are there.
#include "game/RegisterGame.h"
#include "platform/Component.h"
#include "platform/SceneObject.h"

int probe() { return 0; }
