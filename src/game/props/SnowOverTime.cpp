/*
 * Drives the material's "_SnowAmount" from a clock that start sets to the wave's low point and
 * update advances after each write. Without a renderer or with a speed of 0, update does nothing.
 */
#include "game/props/SnowOverTime.h"

#include <cmath>

#include "platform/Fields.h"
#include "platform/Log.h"
#include "platform/Render.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"

void SnowOverTime::declare(cs::Fields& f) {
    f.field("speed", speed);
    f.field("totalTime", totalTime);
}

void SnowOverTime::start() {
    meshRenderer = object().get<cs::MeshRenderer>();
    usable_ = meshRenderer && speed != 0.0f;
    if (!meshRenderer) cs::logWarning("SnowOverTime on '" + object().path() + "': the object has no MeshRenderer");
    if (speed == 0.0f) cs::logWarning("SnowOverTime on '" + object().path() + "': speed is 0; the snow stays as it is");
    // Dividing by the speed makes totalTime * speed equal the start phase on the first frame: at
    // 0.6 the clock starts at 7.85 seconds. This replaces any value the scene gave totalTime.
    if (usable_) totalTime = (1.0f / speed) * kStartPhase;
}

void SnowOverTime::update() {
    if (!usable_) return;
    // The object's own copy, handed back so that the renderer sees the change.
    cs::Material own = meshRenderer->material();
    own.setFloat("_SnowAmount", (std::sin(totalTime * speed) + 1.0f) * 0.5f);
    meshRenderer->setMaterial(own);
    totalTime += runtime().deltaTime();
}
