#pragma once
// Which of the shown cameras and lights a frame uses. The proxies' order is
// the order they were shown in, which is not the scene's: ties go to the
// one first in the scene, as a walk through it would meet them.
#include <vector>

namespace cs {

class Camera;
class Light;
class RenderWorld;
class SceneGraph;

struct CameraChoice {
    const Camera* screen = nullptr;         // the highest depth of those without a target
    std::vector<const Camera*> targets;     // those drawing into a texture, in scene order
};

CameraChoice chooseCameras(const RenderWorld& world, const SceneGraph& graph);
// The scene's light: the first shown one in the scene (nullptr when none is).
const Light* chooseLight(const RenderWorld& world, const SceneGraph& graph);

}  // namespace cs
