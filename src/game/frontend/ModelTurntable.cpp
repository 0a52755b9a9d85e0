#include "game/frontend/ModelTurntable.h"

#include "platform/Fields.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"

void ModelTurntable::declare(cs::Fields& f) { f.field("degreesPerSecond", degreesPerSecond); }

void ModelTurntable::update() {
    object().rotateAboutOwnAxis(cs::kWorldUp, degreesPerSecond * runtime().deltaTime());
}
