#pragma once
// What the window draws, kept from frame to frame. Drawing components add a
// proxy when they are shown, update it when their look changes and give it
// up when they are hidden or go; the renderer reads these lists and never
// walks the scene or asks objects what they carry. Poses are not copied
// here: the renderer takes each owner's pose (between physics steps, where
// it rides on a moving body) when it draws. Free of GL, so headless runs
// keep the lists too, at the cost of an entry per shown component.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/ProxyPool.h"
#include "engine/window/MeshData.h"
#include "platform/Math.h"
#include "platform/Render.h"

namespace cs {

class SceneObject;

// A surface as the renderer draws it.
struct SurfaceLook {
    std::optional<MeshShape> shape;  // empty: not a known shape (drawn as a box, with a warning)
    std::string mesh;                // the name it was given
    Vec3 size{1.0f};
    Vec3 offset{0.0f};
    Vec4 color{1.0f};
    std::string texture;
    float groundTile = 0.0f;  // above 0: the texture lies on the ground plane, repeating every this many metres
    float snow = 0.0f;
    float cutoff = 0.0f;  // above 0: the dissolve effect, which discards
    bool unlit = false;
    bool castShadow = true;
};

struct SurfaceProxy {
    const SceneObject* owner;
    SurfaceLook look;
};

// One particle, placed relative to its emitter.
struct Particle {
    Mat4 local;
    Vec4 color;
};

struct ParticleProxy {
    const SceneObject* owner;
    std::vector<Particle> particles;
};

// A stand-in shadow: drawn only when the shadow map is not.
struct ShadowBlob {
    Vec2 size{2.5f, 4.7f};
    float height = 0.7f;
    float opacity = 0.45f;
};

struct BlobProxy {
    const SceneObject* owner;
    ShadowBlob blob;
};

class RenderWorld {
public:
    RenderProxy addSurface(const SceneObject& owner, SurfaceLook look);
    void setLook(const RenderProxy& proxy, SurfaceLook look);
    void setColor(const RenderProxy& proxy, const Vec4& color);
    RenderProxy addCamera(const Camera& camera);
    RenderProxy addLight(const Light& light);
    RenderProxy addParticles(const SceneObject& owner);
    // The particles to draw for that emitter, refilled by its component.
    std::vector<Particle>* particles(const RenderProxy& proxy);
    RenderProxy addBlob(const SceneObject& owner, const ShadowBlob& blob);
    // Called by RenderProxy when it is given up.
    void remove(std::uint32_t id);

    const ProxyPool<SurfaceProxy>& surfaces() const { return surfaces_; }
    const ProxyPool<const Camera*>& cameras() const { return cameras_; }
    const ProxyPool<const Light*>& lights() const { return lights_; }
    const ProxyPool<ParticleProxy>& particleEmitters() const { return particles_; }
    const ProxyPool<BlobProxy>& blobs() const { return blobs_; }

    // Whether a window draws this world: without one, emitters need not
    // work out their particles.
    bool drawn() const { return drawn_; }
    void setDrawn(bool drawn) { drawn_ = drawn; }

private:
    enum class Kind : std::uint32_t { Surface, Camera, Light, Particles, Blob };
    RenderProxy proxy(Kind kind, std::uint32_t slot);
    // The proxy's slot when it is one of this world's proxies of that kind.
    std::optional<std::uint32_t> slotOf(const RenderProxy& proxy, Kind kind) const;
    SurfaceProxy* surface(const RenderProxy& proxy);

    ProxyPool<SurfaceProxy> surfaces_;
    ProxyPool<const Camera*> cameras_;
    ProxyPool<const Light*> lights_;
    ProxyPool<ParticleProxy> particles_;
    ProxyPool<BlobProxy> blobs_;
    bool drawn_ = false;
};

// The render world of the component's runtime.
RenderWorld& renderWorldOf(const Component& component);

}  // namespace cs
