// The vehicle package's per-frame behaviour: controls into car inputs, and
// the driving camera.
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/Vehicle.h"

namespace cs {

void MobileDrivingControls::update() {}

void DrivingCamera::lateUpdate() {}

}  // namespace cs
