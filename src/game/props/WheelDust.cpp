#include "game/props/WheelDust.h"

#include <cmath>

#include "platform/Fields.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/Vehicle.h"

bool WheelDust::skids(const Motion& m, const Limits& l) {
    // A car in the air or on two wheels throws nothing up.
    if (m.wheelsOnGround < 2) return false;
    const float speed = std::fabs(m.kmh);
    const bool slowing = m.kmhPerSecond * (m.kmh >= 0.0f ? 1.0f : -1.0f) < 0.0f;
    const bool wheelspin = m.gas > 0.9f && speed > 1.0f && speed < l.launchKmh;
    const bool locked = slowing && std::fabs(m.kmhPerSecond) > l.brakingKmhPerSecond && speed > l.brakingFromKmh;
    const bool sliding = speed > l.cornerKmh && m.steerShare > l.cornerShare;
    return wheelspin || locked || sliding;
}

void WheelDust::declare(cs::Fields& f) {
    f.field("car", car);
    f.field("clouds", clouds);
    f.field("holdSeconds", holdSeconds);
    f.field("launchKmh", limits.launchKmh);
    f.field("brakingKmhPerSecond", limits.brakingKmhPerSecond);
    f.field("cornerKmh", limits.cornerKmh);
}

void WheelDust::start() {
    for (cs::SceneObject* o = &object(); o && !car; o = o->parent()) car = o->get<cs::CarController>();
    if (car) lastKmh_ = car->speedKmh();
    shown_ = true;  // whatever the scene says, the clouds start hidden
    show(false);
}

void WheelDust::update() {
    const float dt = runtime().deltaTime();
    if (!car || dt <= 0.0f) return;
    const float kmh = car->speedKmh();
    const float lock = car->maxSteerAngle > 0.0f ? std::fabs(car->steerAngle()) / car->maxSteerAngle : 0.0f;
    const Motion motion{kmh, (kmh - lastKmh_) / dt, car->input.gas, lock, car->wheelsOnGround()};
    lastKmh_ = kmh;
    sinceSkid_ = skids(motion, limits) ? 0.0f : sinceSkid_ + dt;
    show(sinceSkid_ <= holdSeconds);
}

void WheelDust::show(bool shown) {
    if (shown == shown_) return;
    shown_ = shown;
    // Each showing starts the clouds' puffs afresh.
    for (cs::SceneObject* cloud : clouds)
        if (cloud) cloud->setActive(shown);
}
