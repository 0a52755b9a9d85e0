/*
 * Chooses a shader variant for each batch, builds it when first needed and keeps its uniforms up
 * to date. setView only stores the view and raises a counter. begin then compares that counter
 * with the one in the batch's slot and uploads the settings if they differ, so setView has to come
 * before the batches of a view. build uses the same choice of variant to compile ahead of drawing.
 */
#include "engine/window/ScenePrograms.h"

#include "engine/window/GlUniforms.h"

namespace cs {

// The slots are indexed by Variant, so their order here must match the enum exactly. All compile
// the same source and differ only in their defines.
ScenePrograms::ScenePrograms(ShaderDialect dialect, bool software)
    : software_(software),
      slots_{Slot{OnDemandProgram(kSceneProgram, dialect, "scene")},
             Slot{OnDemandProgram(kSceneProgram, dialect, "scene, dissolve", "#define DISSOLVE\n")},
             Slot{OnDemandProgram(kSceneProgram, dialect, "scene, lit per vertex", "#define VERTEX_LIGHTING\n")},
             Slot{OnDemandProgram(kSceneProgram, dialect, "scene, lit per vertex, wide",
                                  "#define VERTEX_LIGHTING\n#define PIXEL_FOG\n")},
             Slot{OnDemandProgram(kSceneProgram, dialect, "scene, lit per vertex, wide, flat",
                                  "#define VERTEX_LIGHTING\n#define PIXEL_FOG\n#define FLAT_SHADE\n")},
             Slot{OnDemandProgram(kSceneProgram, dialect, "scene, lit per vertex, textured",
                                  "#define VERTEX_LIGHTING\n#define PIXEL_FOG\n#define TEXTURED\n")},
             Slot{OnDemandProgram(kSceneProgram, dialect, "scene, lit per vertex, textured, flat",
                                  "#define VERTEX_LIGHTING\n#define PIXEL_FOG\n#define TEXTURED\n#define FLAT_SHADE\n")},
             Slot{OnDemandProgram(kSceneProgram, dialect, "scene, lit per vertex, textured, flat, no fog",
                                  "#define VERTEX_LIGHTING\n#define TEXTURED\n#define FLAT_SHADE\n")},
             // Fogged per pixel, so that the glowing edge is fogged as on
             // the full profile.
             Slot{OnDemandProgram(kSceneProgram, dialect, "scene, lit per vertex, dissolve",
                                  "#define VERTEX_LIGHTING\n#define PIXEL_FOG\n#define DISSOLVE\n")},
             Slot{OnDemandProgram(kSceneProgram, dialect, "scene, lit per vertex, dissolve, textured",
                                  "#define VERTEX_LIGHTING\n#define PIXEL_FOG\n#define DISSOLVE\n#define TEXTURED\n")}} {}

// Expects p to be the program in use, which begin sees to. Units 0 and 1 are bound once per view
// by the caller, unit 2 per batch by begin.
void ScenePrograms::setUniforms(const gl::Program& p) const {
    const ViewSettings& s = settings_;
    gl::set(p, "uViewProj", s.view.projection * s.view.view);
    gl::set(p, "uLightViewProj", s.lightViewProj);
    gl::set(p, "uToLight", s.lighting.toLight);
    gl::set(p, "uLightColor", s.lighting.color);
    gl::set(p, "uAmbient", s.lighting.ambient);
    gl::set(p, "uHemisphere", s.lighting.hemisphere);
    gl::set(p, "uCameraPos", s.view.position);
    gl::set(p, "uFog", Vec4(s.lighting.horizon, 0.004f));
    gl::set(p, "uShadows", s.shadowMap ? 1.0f : 0.0f);
    gl::setSampler(p, "uShadowMap", 0);
    gl::setSampler(p, "uNoise", 1);
    gl::setSampler(p, "uTexture", 2);
}

// The counter starts at 0, as do the slots, so after the first call it is 1 and every program gets
// its uniforms on first use.
void ScenePrograms::setView(const View& v, const Lighting& lighting, const Mat4& lightViewProj, bool shadowMap) {
    settings_ = {v, lighting, lightViewProj, shadowMap};
    ++viewSet_;
}

// The order of the tests decides: dissolve wins over texture, and texture over wide. A textured
// key with both wide and fogFree set gets VertexLitTexturedNear, whatever its flat says; fogFree
// without a texture changes nothing.
ScenePrograms::Variant ScenePrograms::variantFor(const BatchKey& key) const {
    if (!software_) return key.dissolve ? Dissolve : Lit;
    if (key.dissolve) return key.texture ? VertexLitDissolveTextured : VertexLitDissolve;
    if (key.texture && key.fogFree) return VertexLitTexturedNear;
    if (key.texture) return key.flat ? VertexLitTexturedFlat : VertexLitTextured;
    if (key.wide) return key.flat ? VertexLitWideFlat : VertexLitWide;
    return VertexLit;
}

void ScenePrograms::build(const BatchKey& key) {
    slots_[variantFor(key)].program.get();
    if (!software_ || !key.texture || !key.wide || key.transparent || key.dissolve) return;
    BatchKey other = key;
    other.fogFree = !key.fogFree;
    // Without this, a fog-free key whose flat is unset would lead to VertexLitTextured instead of
    // VertexLitTexturedFlat, the fogged partner of VertexLitTexturedNear.
    other.flat = true;
    slots_[variantFor(other)].program.get();
}

// On false nothing has been bound, and the program of the batch before is still in use.
bool ScenePrograms::begin(const BatchKey& key) {
    Slot& slot = slots_[variantFor(key)];
    const gl::Program* program = slot.program.get();
    if (!program) return false;
    gl::api.UseProgram(program->id());
    // Uniforms stay with a program, so one already given this view's
    // settings keeps them.
    if (slot.viewSet != viewSet_) {
        setUniforms(*program);
        slot.viewSet = viewSet_;
    }
    gl::bindTexture(2, key.texture);
    return true;
}

int ScenePrograms::builtCount() const {
    int count = 0;
    for (const Slot& slot : slots_) count += slot.program.built() ? 1 : 0;
    return count;
}

}  // namespace cs
