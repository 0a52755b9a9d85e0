#pragma once
// The programs surfaces are drawn with: lit per pixel with the shadow map on
// the full profile, lit and fogged per vertex on the software one (with
// variants that fog per pixel for wide and for textured surfaces, so that
// the others skip that work and the lookup; of those, boxes and planes take
// their colour flat from a face's corner, and the textured floors' parts
// that lie nearer than the fog have one without it), and a dissolve variant of
// each profile's lighting for surfaces that may discard. Each is built the
// first time a batch needs it, and is given the view's settings only when
// it is used.
#include <array>
#include <cstdint>

#include "engine/window/OnDemandProgram.h"
#include "engine/window/RenderItems.h"
#include "engine/window/Shaders.h"

namespace cs {

class ScenePrograms {
public:
    ScenePrograms(ShaderDialect dialect, bool software);
    // The view and its light, for every program used until the next view.
    void setView(const View& view, const Lighting& lighting, const Mat4& lightViewProj, bool shadowMap);
    // Uses the program for a batch and binds its texture; false when that
    // program cannot be built and the batch is to be skipped.
    bool begin(const BatchKey& key);
    // Builds the program for a batch now if it is not built yet. A textured
    // floor's fogged and fog-free programs are built together: as the camera
    // moves, either of its two parts may be the one that shows.
    void build(const BatchKey& key);
    // How many programs have been built so far.
    int builtCount() const;

private:
    enum Variant {
        Lit,
        Dissolve,
        VertexLit,
        VertexLitWide,
        VertexLitWideFlat,
        VertexLitTextured,
        VertexLitTexturedFlat,
        VertexLitTexturedNear,
        VertexLitDissolve,
        VertexLitDissolveTextured,
        kVariantCount
    };

    struct ViewSettings {
        View view;
        Lighting lighting;
        Mat4 lightViewProj{1.0f};
        bool shadowMap = false;
    };

    struct Slot {
        OnDemandProgram program;
        std::uint64_t viewSet = 0;  // the setView call its uniforms come from
    };

    Variant variantFor(const BatchKey& key) const;
    void setUniforms(const gl::Program& program) const;

    bool software_;
    std::array<Slot, kVariantCount> slots_;
    ViewSettings settings_;
    std::uint64_t viewSet_ = 0;
};

}  // namespace cs
