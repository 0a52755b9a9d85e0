/*
 * Swings the material's "_Cutoff" value along a sine wave, frame by frame. start finds the
 * renderer, and without one update does nothing.
 */
#include "game/props/DissolveOverTime.h"

#include <cmath>

#include "platform/Fields.h"
#include "platform/Log.h"
#include "platform/Render.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"

void DissolveOverTime::declare(cs::Fields& f) {
    f.field("speed", speed);
    f.field("t", t);
}

void DissolveOverTime::start() {
    meshRenderer = object().get<cs::MeshRenderer>();
    if (!meshRenderer) cs::logWarning("DissolveOverTime on '" + object().path() + "': the object has no MeshRenderer");
}

void DissolveOverTime::update() {
    if (!meshRenderer) return;
    // The object's own copy, handed back so that the renderer sees the change.
    cs::Material own = meshRenderer->material();
    // With speed 2 the value peaks at 1 when t is about 0.79, then falls through 0 to -1 and
    // repeats.
    own.setFloat("_Cutoff", std::sin(t * speed));
    meshRenderer->setMaterial(own);
    t += runtime().deltaTime();
}
