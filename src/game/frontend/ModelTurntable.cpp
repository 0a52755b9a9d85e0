#include "game/frontend/ModelTurntable.h"

#include "game/frontend/MenuHelpers.h"
#include "platform/Fields.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"

void ModelTurntable::declare(cs::Fields& f) { f.field("degreesPerSecond", degreesPerSecond); }

void ModelTurntable::start() { turnedTo_ = menu::lastBackdropTick(runtime().time()); }

// Turns in steps on the backdrop's ticks, at the same speed overall.
void ModelTurntable::update() {
    const double tick = menu::lastBackdropTick(runtime().time());
    if (tick <= turnedTo_) return;
    object().rotateAboutOwnAxis(cs::kWorldUp, degreesPerSecond * static_cast<float>(tick - turnedTo_));
    turnedTo_ = tick;
}
