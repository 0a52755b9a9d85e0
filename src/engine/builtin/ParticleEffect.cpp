#include <functional>

#include "engine/render/ParticleBurst.h"
#include "engine/render/RenderWorld.h"
#include "platform/Fields.h"
#include "platform/Render.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"

namespace cs {

void ParticleEffect::declare(Fields& f) {
    f.field("color", color);
    f.field("count", count);
    f.field("speed", speed);
    f.field("lifetime", lifetime);
}

void ParticleEffect::onEnable() {
    proxy_ = renderWorldOf(*this).addParticles(object());
    // The burst starts over each time it is shown, from its first drawn frame.
    started_ = false;
    // Bursts in one view fly differently; the same one flies the same on
    // every run.
    seed_ = 1u + static_cast<unsigned>(std::hash<std::string>{}(object().path()) % 65521u);
}

void ParticleEffect::onDisable() { proxy_.reset(); }

void ParticleEffect::lateUpdate() {
    if (!proxy_ || !proxy_.world()->drawn()) return;
    std::vector<Particle>* shown = proxy_.world()->particles(proxy_);
    if (!shown) return;
    const double now = runtime().time();
    if (!started_) {
        startTime_ = now;
        started_ = true;
    }
    simulateBurst({color, count, speed, lifetime}, now - startTime_, seed_, *shown);
}

}  // namespace cs
