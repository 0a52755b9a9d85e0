#pragma once
// The light a frame is drawn in: the scene's directional light (or, without
// one, the direction its settings give), the ambient light and the sky's
// colours, which also tint the fog and the ambient of a sky-lit scene.
#include "engine/window/RenderItems.h"

namespace cs {

class Light;
class SceneRenderSettings;
class TextureLibrary;

Lighting lightingOf(const Light* light, const SceneRenderSettings& settings, TextureLibrary& textures);

}  // namespace cs
