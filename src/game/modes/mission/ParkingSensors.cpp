/*
 * Turns the gaps at both ends of the player's car into lit bars and a pip. Each update looks up
 * the active car, measures the front and rear distances with rays, lights each end's bars and
 * times one shared pip by the nearer end. A distance of range + 1 stands for nothing found, so a
 * missing, frozen or fast car takes the same path as an empty surrounding.
 */
#include "game/modes/mission/ParkingSensors.h"

#include <algorithm>
#include <cmath>

#include "game/core/SceneSteps.h"
#include "platform/Audio.h"
#include "platform/Fields.h"
#include "platform/Physics.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/Vehicle.h"

namespace {

constexpr float kSteadyBelow = 0.3f;   // metres: nearer than this the pips run together
constexpr float kSlowestPip = 0.8f;    // seconds between pips at the edge of the range
constexpr float kQuickestPip = 0.12f;

}  // namespace

int ParkingSensors::barsFor(float distance, float range) {
    // Written as a negated test so that a NaN distance also lights nothing.
    if (!(distance < range) || range <= 0.0f) return 0;
    // With a range of 1.5, a body at 1.2 m gives 3 - 2 = 1 bar, at 0.8 m 3 - 1 = 2 and at 0.3 m 3
    // - 0 = 3.
    return std::clamp(3 - static_cast<int>(std::floor(distance / range * 3.0f)), 1, 3);
}

float ParkingSensors::pipInterval(float distance, float range) {
    if (distance < kSteadyBelow) return 0.0f;
    // At 0.9 m in a range of 1.5 the share is 0.6 / 1.2 = 0.5, so the wait is 0.12 + 0.68 * 0.5 =
    // 0.46 s.
    const float share = std::clamp((distance - kSteadyBelow) / std::max(0.01f, range - kSteadyBelow), 0.0f, 1.0f);
    return kQuickestPip + (kSlowestPip - kQuickestPip) * share;
}

void ParkingSensors::declare(cs::Fields& f) {
    f.field("frontbars", frontbars);
    f.field("rearbars", rearbars);
    f.field("beep", beep);
    f.field("range", range);
    f.field("quietAboveKmh", quietAboveKmh);
}

// The distance from the bumper to the nearest solid body ahead of it (or
// behind, for the rear), over three rays across the car's width.
float ParkingSensors::nearest(const cs::CarController& car, bool front) const {
    const cs::SceneObject& body = car.object();
    const auto* box = body.get<cs::BoxCollider>();
    if (!box) return range + 1.0f;
    const cs::Vec3 half = box->size() * 0.5f;
    const float side = front ? 1.0f : -1.0f;
    const cs::Vec3 out = body.forward() * side;
    float best = range + 1.0f;
    for (const float across : {-0.8f, 0.0f, 0.8f}) {
        // Each ray starts on the collider's own front or rear face, slightly below its centre, so
        // the hit distance counts from the bumper.
        const cs::Vec3 local = box->center() + cs::Vec3(across * half.x, -half.y * 0.3f, side * half.z);
        const cs::Vec3 from = cs::Vec3(body.localToWorld() * cs::Vec4(local, 1.0f));
        cs::RaycastHit hit;
        if (cs::raycast(from, from + out * range, hit, &body)) best = std::min(best, hit.distance);
    }
    return best;
}

void ParkingSensors::light(const std::vector<cs::SceneObject*>& bars, int lit) const {
    for (std::size_t i = 0; i < bars.size(); ++i) steps::show(bars[i], static_cast<int>(i) < lit);
}

void ParkingSensors::pip(float distance) {
    sinceBeep_ += runtime().deltaTime();
    if (!(distance < range)) {
        sinceBeep_ = kSlowestPip;  // the first pip comes as soon as something is in range
        return;
    }
    if (sinceBeep_ >= pipInterval(distance, range)) {
        sinceBeep_ = 0.0f;
        steps::play(beep);
    }
}

void ParkingSensors::update() {
    const cs::CarController* car = cs::findActivePlayerCar(runtime());
    const auto* body = car ? car->object().get<cs::RigidBody>() : nullptr;
    // A car without a rigid body still counts as working; a kinematic one does not.
    const bool working = car && !(body && body->isKinematic()) && std::abs(car->speedKmh()) <= quietAboveKmh;
    front_ = working ? nearest(*car, true) : range + 1.0f;
    rear_ = working ? nearest(*car, false) : range + 1.0f;
    light(frontbars, barsFor(front_, range));
    light(rearbars, barsFor(rear_, range));
    pip(std::min(front_, rear_));
}
