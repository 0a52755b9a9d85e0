/*
 * Finds the camera once at the start, replacing any set in the scene; without one the object keeps
 * its orientation.
 */
#include "game/props/lookatcamera.h"

#include "platform/Fields.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"

void lookatcamera::declare(cs::Fields& f) { f.field("cameraobject", cameraobject); }

void lookatcamera::start() { cameraobject = runtime().findWithTag("MainCamera"); }

void lookatcamera::update() {
    if (cameraobject) object().lookAt(cameraobject->position());
}
