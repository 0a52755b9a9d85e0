#pragma once
// A camera's vertical field of view is chosen for a wide phone held
// sideways. On a screen narrower than 16:9 (a 4:3 tablet) the same angle
// would cut the sides off the view, so there the view opens upward and
// downward until it shows as much across as a 16:9 screen does, up to a
// third more than the camera's own angle; wider screens show more at the
// sides and keep the angle.
namespace cs {

float verticalFieldOfView(float cameraDegrees, float aspect);

}  // namespace cs
