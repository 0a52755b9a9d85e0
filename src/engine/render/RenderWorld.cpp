/*
 * Hands out render proxies and finds their entries again from one 32-bit id, which packs the kind
 * of proxy with its slot in that kind's pool. Each add function stores an entry and returns a
 * RenderProxy that holds the slot; updates go back through slotOf, which checks the proxy before a
 * pool is touched. When a RenderProxy is reset or assigned over, it calls RenderWorld::remove with
 * its id, and the slot becomes free for the next add.
 */
#include "engine/render/RenderWorld.h"

#include "engine/core/Engine.h"

namespace cs {

namespace {
// A proxy's id: its kind in the top byte, its slot below.
constexpr std::uint32_t kKindShift = 24;
// The low 24 bits, so slots run from 0 to 16777215. Slot 5 of kind Light (2) has the id
// 0x02000005.
constexpr std::uint32_t kSlotMask = (1u << kKindShift) - 1;
}  // namespace

// The source loses its world, so that only one of the two gives the slot back.
RenderProxy::RenderProxy(RenderProxy&& other) noexcept : world_(other.world_), id_(other.id_) { other.world_ = nullptr; }

RenderProxy& RenderProxy::operator=(RenderProxy&& other) noexcept {
    if (this != &other) {
        // Gives up the proxy held so far, whose slot would otherwise stay taken once id_ is
        // overwritten.
        reset();
        world_ = other.world_;
        id_ = other.id_;
        other.world_ = nullptr;
    }
    return *this;
}

void RenderProxy::reset() {
    if (world_) world_->remove(id_);
    // A second reset finds no world and does nothing; id_ keeps its old value.
    world_ = nullptr;
}

RenderProxy RenderWorld::proxy(Kind kind, std::uint32_t slot) {
    return RenderProxy(*this, (static_cast<std::uint32_t>(kind) << kKindShift) | slot);
}

RenderProxy RenderWorld::addSurface(const SceneObject& owner, SurfaceLook look) {
    return proxy(Kind::Surface, surfaces_.add({&owner, std::move(look)}));
}

std::optional<std::uint32_t> RenderWorld::slotOf(const RenderProxy& p, Kind kind) const {
    // The world is compared first: a moved-from or reset proxy has none and fails here, whatever
    // its old id says.
    if (p.world() != this || p.id() >> kKindShift != static_cast<std::uint32_t>(kind)) return std::nullopt;
    return p.id() & kSlotMask;
}

SurfaceProxy* RenderWorld::surface(const RenderProxy& p) {
    const auto slot = slotOf(p, Kind::Surface);
    return slot ? surfaces_.find(*slot) : nullptr;
}

void RenderWorld::setLook(const RenderProxy& p, SurfaceLook look) {
    if (SurfaceProxy* s = surface(p)) s->look = std::move(look);
}

void RenderWorld::setColor(const RenderProxy& p, const Vec4& color) {
    if (SurfaceProxy* s = surface(p)) s->look.color = color;
}

RenderProxy RenderWorld::addCamera(const Camera& camera) { return proxy(Kind::Camera, cameras_.add(&camera)); }

RenderProxy RenderWorld::addLight(const Light& light) { return proxy(Kind::Light, lights_.add(&light)); }

RenderProxy RenderWorld::addParticles(const SceneObject& owner) {
    return proxy(Kind::Particles, particles_.add({&owner, {}}));
}

// The pointer leads into the pool's own storage, which may move when another emitter is added, so
// fetch it anew for each refill rather than keep it.
std::vector<Particle>* RenderWorld::particles(const RenderProxy& p) {
    const auto slot = slotOf(p, Kind::Particles);
    ParticleProxy* e = slot ? particles_.find(*slot) : nullptr;
    return e ? &e->particles : nullptr;
}

RenderProxy RenderWorld::addBlob(const SceneObject& owner, const ShadowBlob& blob) {
    return proxy(Kind::Blob, blobs_.add({&owner, blob}));
}

void RenderWorld::remove(std::uint32_t id) {
    const std::uint32_t slot = id & kSlotMask;
    switch (static_cast<Kind>(id >> kKindShift)) {
        case Kind::Surface: surfaces_.remove(slot); break;
        case Kind::Camera: cameras_.remove(slot); break;
        case Kind::Light: lights_.remove(slot); break;
        case Kind::Particles: particles_.remove(slot); break;
        case Kind::Blob: blobs_.remove(slot); break;
    }
}

RenderWorld& renderWorldOf(const Component& component) { return static_cast<Engine&>(component.runtime()).renderWorld(); }

}  // namespace cs
