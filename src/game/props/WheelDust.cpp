/*
 * Each update condenses the car's state into a Motion, lets the static rules judge it against the
 * limits, and shows the clouds until holdSeconds have passed since the last dusty frame. The rules
 * keep no state of their own; lastKmh_ and sinceDust_ are what carries over between frames.
 */
#include "game/props/WheelDust.h"

#include <cmath>

#include "game/props/GroundSurface.h"
#include "platform/Fields.h"
#include "platform/Physics.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/Vehicle.h"

bool WheelDust::skids(const Motion& m, const Limits& l) {
    // A car in the air or on two wheels throws nothing up.
    if (m.wheelsOnGround < 2) return false;
    const float speed = std::fabs(m.kmh);
    // Slowing means the change runs against the direction of travel, so reversing at -20 with a
    // change of +30 per second counts as braking too.
    const bool slowing = m.kmhPerSecond * (m.kmh >= 0.0f ? 1.0f : -1.0f) < 0.0f;
    const bool wheelspin = m.gas > 0.9f && speed > 1.0f && speed < l.launchKmh;
    const bool locked = slowing && std::fabs(m.kmhPerSecond) > l.brakingKmhPerSecond && speed > l.brakingFromKmh;
    const bool sliding = speed > l.cornerKmh && m.steerShare > l.cornerShare;
    return wheelspin || locked || sliding;
}

bool WheelDust::raisesDust(const Motion& m, const Limits& l) {
    if (skids(m, l)) return true;
    return m.onLooseGround && m.wheelsOnGround >= 2 && std::fabs(m.kmh) > l.looseKmh;
}

void WheelDust::declare(cs::Fields& f) {
    f.field("car", car);
    f.field("clouds", clouds);
    f.field("holdSeconds", holdSeconds);
    f.field("launchKmh", limits.launchKmh);
    f.field("brakingKmhPerSecond", limits.brakingKmhPerSecond);
    f.field("cornerKmh", limits.cornerKmh);
    f.field("looseKmh", limits.looseKmh);
}

void WheelDust::start() {
    for (cs::SceneObject* o = &object(); o && !car; o = o->parent()) car = o->get<cs::CarController>();
    // Starting from the present speed keeps the first update from reading a rolling car as a
    // sudden jump in speed.
    if (car) lastKmh_ = car->speedKmh();
    // show returns early when the state is unchanged, so shown_ must be true for the next call to
    // reach the clouds.
    shown_ = true;  // whatever the scene says, the clouds start hidden
    show(false);
}

void WheelDust::update() {
    const float dt = runtime().deltaTime();
    // A frame of no length would divide by zero in the speed change below.
    if (!car || dt <= 0.0f) return;
    const float kmh = car->speedKmh();
    const float lock = car->maxSteerAngle > 0.0f ? std::fabs(car->steerAngle()) / car->maxSteerAngle : 0.0f;
    Motion motion{kmh, (kmh - lastKmh_) / dt, car->input.gas, lock, car->wheelsOnGround()};
    // The ground is only looked at when its kind could matter.
    motion.onLooseGround = std::fabs(kmh) > limits.looseKmh && overLooseGround();
    lastKmh_ = kmh;
    // The timer starts at a huge value, so the clouds stay hidden until the first dusty frame
    // resets it.
    sinceDust_ = raisesDust(motion, limits) ? 0.0f : sinceDust_ + dt;
    show(sinceDust_ <= holdSeconds);
}

void WheelDust::show(bool shown) {
    if (shown == shown_) return;
    shown_ = shown;
    // Each showing starts the clouds' puffs afresh.
    for (cs::SceneObject* cloud : clouds)
        if (cloud) cloud->setActive(shown);
}

bool WheelDust::overLooseGround() const {
    const cs::SceneObject& body = car->object();
    const cs::Vec3 at = body.position();
    const cs::Vec3 down = -body.up();
    cs::RaycastHit hit;
    // The ray follows the car's own down direction, from 0.5 above its position to 1.5 below, so
    // it tilts with the car on a slope.
    if (!cs::raycast(at - down * 0.5f, at + down * 1.5f, hit, &body)) return false;
    const GroundSurface* ground = hit.object ? hit.object->get<GroundSurface>() : nullptr;
    return ground && ground->loose;
}
