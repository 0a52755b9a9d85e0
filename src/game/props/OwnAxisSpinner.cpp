/*
 * Turns the object each frame, scaled by the frame's real length.
 */
#include "game/props/OwnAxisSpinner.h"

#include "game/props/PropTiming.h"
#include "platform/SceneObject.h"

void OwnAxisSpinner::update() { object().rotateAboutOwnAxis(axis_, degreesPerFrame_ * props::tunedFrames(runtime())); }
