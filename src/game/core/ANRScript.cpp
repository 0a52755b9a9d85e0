/*
 * Sets the time scale to 1 on resume, whatever it was before; entering the pause changes nothing.
 */
#include "game/core/ANRScript.h"

#include "platform/Runtime.h"

void ANRScript::onApplicationPause(bool paused) {
    if (!paused) runtime().setTimeScale(1.0f);
}
