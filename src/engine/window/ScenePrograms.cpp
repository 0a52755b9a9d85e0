#include "engine/window/ScenePrograms.h"

#include "engine/window/GlUniforms.h"

namespace cs {

ScenePrograms::ScenePrograms(ShaderDialect dialect, bool software, std::string& error) : software_(software) {
    // Programs a profile never uses are not built: each one adds to the
    // time before the first frame.
    auto build = [&](gl::Program& program, const std::string& defines) {
        if (error.empty()) program = buildProgram(kSceneProgram, dialect, error, defines);
    };
    if (!software_) build(scene_, {});
    build(sceneDissolve_, "#define DISSOLVE\n");
    if (software_) {
        build(sceneVertexLit_, "#define VERTEX_LIGHTING\n");
        build(sceneVertexLitWide_, "#define VERTEX_LIGHTING\n#define PIXEL_FOG\n");
        build(sceneVertexLitTextured_, "#define VERTEX_LIGHTING\n#define PIXEL_FOG\n#define TEXTURED\n");
    }
}

void ScenePrograms::setUniforms(const gl::Program& p, const View& v, const Lighting& lighting, const Mat4& lightViewProj,
                                bool shadowMap) const {
    gl::api.UseProgram(p.id());
    gl::set(p, "uViewProj", v.projection * v.view);
    gl::set(p, "uLightViewProj", lightViewProj);
    gl::set(p, "uToLight", lighting.toLight);
    gl::set(p, "uLightColor", lighting.color);
    gl::set(p, "uAmbient", lighting.ambient);
    gl::set(p, "uHemisphere", lighting.hemisphere);
    gl::set(p, "uCameraPos", v.position);
    gl::set(p, "uFog", Vec4(lighting.horizon, 0.004f));
    gl::set(p, "uShadows", shadowMap ? 1.0f : 0.0f);
    gl::setSampler(p, "uShadowMap", 0);
    gl::setSampler(p, "uNoise", 1);
    gl::setSampler(p, "uTexture", 2);
}

void ScenePrograms::setView(const View& v, const Lighting& lighting, const Mat4& lightViewProj, bool shadowMap) const {
    if (!software_) setUniforms(scene_, v, lighting, lightViewProj, shadowMap);
    setUniforms(sceneDissolve_, v, lighting, lightViewProj, shadowMap);
    if (software_) {
        setUniforms(sceneVertexLit_, v, lighting, lightViewProj, shadowMap);
        setUniforms(sceneVertexLitWide_, v, lighting, lightViewProj, shadowMap);
        setUniforms(sceneVertexLitTextured_, v, lighting, lightViewProj, shadowMap);
    }
}

const gl::Program& ScenePrograms::softwareProgram(const BatchKey& key) const {
    if (key.texture) return sceneVertexLitTextured_;
    return key.wide ? sceneVertexLitWide_ : sceneVertexLit_;
}

void ScenePrograms::begin(const BatchKey& key) const {
    if (key.dissolve) gl::api.UseProgram(sceneDissolve_.id());
    else if (software_) gl::api.UseProgram(softwareProgram(key).id());
    else gl::api.UseProgram(scene_.id());
    gl::bindTexture(2, key.texture);
}

}  // namespace cs
