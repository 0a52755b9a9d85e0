/*
 * Each frame either steps the object along its own x axis or, once z has reached the reset line,
 * puts it back at the start.
 */
#include "game/props/platformmove.h"

#include "game/props/PropTiming.h"
#include "platform/SceneObject.h"

void platformmove::update() {
    cs::SceneObject& self = object();
    if (self.position().z <= kResetZ) {
        self.setPosition(kStart);
        // The jump uses up this frame, so the first step away from kStart comes with the next
        // update.
        return;
    }
    self.setPosition(self.position() + self.rotation() * cs::Vec3(kStepPerFrame, 0.0f, 0.0f) * props::tunedFrames(runtime()));
}
