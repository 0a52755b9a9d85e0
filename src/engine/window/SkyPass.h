#pragma once
// The scene's sky behind everything drawn: its colours from the zenith to
// the horizon and the ground, the sun, and a texture turned about the
// vertical when the sky material has one. Drawn after the opaque surfaces,
// only where nothing is. On the software profile an untextured sky is
// coloured on a coarse grid of vertices, so that each pixel costs little.
#include <string>
#include <vector>

#include "engine/window/ClipSpaceMesh.h"
#include "engine/window/GlObjects.h"
#include "engine/window/OnDemandProgram.h"
#include "engine/window/RenderItems.h"
#include "engine/window/Shaders.h"

namespace cs {

class SkyPass {
public:
    SkyPass(ShaderDialect dialect, bool software, std::string& error);
    // False when there was no sky to draw (its program could not be built):
    // then what lies behind everything is only what was there before.
    bool draw(const View& view, const Lighting& lighting, GLuint noise);

private:
    void drawGrid(const Mat4& inverseViewProj, const View& view, const Lighting& lighting);

    bool software_;
    // Per pixel, built when first drawn: the software profile needs it
    // only for a textured sky.
    OnDemandProgram sky_;
    gl::Program skyVertex_;
    ClipSpaceMesh screen_;
    gl::VertexArray gridVao_;
    gl::Buffer gridBuffer_;
    std::size_t gridCapacity_ = 0;  // floats the grid's buffer holds
};

}  // namespace cs
