#pragma once
// The programs surfaces are drawn with: lit per pixel with the shadow map on
// the full profile, lit and fogged per vertex on the software one (with
// variants that fog per pixel for wide and for textured surfaces, so that
// the others skip that work and the lookup), and the dissolve variant on
// both for surfaces that may discard.
#include <string>

#include "engine/window/GlObjects.h"
#include "engine/window/RenderItems.h"
#include "engine/window/Shaders.h"

namespace cs {

class ScenePrograms {
public:
    ScenePrograms(ShaderDialect dialect, bool software, std::string& error);
    // Sets the view and its light on every program in use.
    void setView(const View& view, const Lighting& lighting, const Mat4& lightViewProj, bool shadowMap) const;
    // Uses the program for a batch and binds its texture.
    void begin(const BatchKey& key) const;

private:
    void setUniforms(const gl::Program& program, const View& view, const Lighting& lighting, const Mat4& lightViewProj,
                     bool shadowMap) const;

    const gl::Program& softwareProgram(const BatchKey& key) const;

    bool software_;
    gl::Program scene_, sceneDissolve_, sceneVertexLit_, sceneVertexLitWide_, sceneVertexLitTextured_;
};

}  // namespace cs
