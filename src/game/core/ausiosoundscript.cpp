#include "game/core/ausiosoundscript.h"

#include "platform/Runtime.h"
#include "platform/SceneObject.h"

void ausiosoundscript::awake() {
    // Removal is immediate for tag lookups: a screen that looks the music up
    // in this same frame finds the survivor, never this copy.
    if (runtime().findAllWithTag("bgmusic").size() >= 2) object().destroy();
    object().keepAcrossLoads();
}
