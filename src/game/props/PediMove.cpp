/*
 * Steers the object towards the waypoint at index i and always moves it along its own forward
 * direction. Only crossing a "way" trigger advances i; the distance to the waypoint is never
 * checked.
 */
#include "game/props/PediMove.h"

#include <algorithm>

#include "platform/Fields.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"

void PediMove::declare(cs::Fields& f) {
    f.field("targetPosition", targetPosition);
    f.field("movementSpeed", movementSpeed);
    f.field("i", i);
}

void PediMove::start() { i = 0; }

// Once i passes the end of the list or the fourth entry, update stops moving the object.
bool PediMove::walking() const { return i < kMaxWaypoints && i < static_cast<int>(targetPosition.size()); }

void PediMove::update() {
    if (!walking()) return;
    const cs::SceneObject* waypoint = targetPosition[static_cast<std::size_t>(i)];
    if (!waypoint) return;
    cs::SceneObject& self = object();
    const float dt = runtime().deltaTime();
    // Close the same share of the remaining turn each frame: a curve, not a corner.
    const cs::Quat wanted = cs::lookRotation(waypoint->position() - self.position());
    // The clamp keeps a frame longer than a second from turning past the wanted direction.
    self.setRotation(glm::slerp(self.rotation(), wanted, std::clamp(dt, 0.0f, 1.0f)));
    self.setPosition(self.position() + self.forward() * (static_cast<float>(movementSpeed) * dt));
}

void PediMove::onTriggerEnter(cs::SceneObject& other) {
    if (!other.hasTag("way")) return;
    // Tested before i moves on: with three waypoints the arrival is handled when i is 2.
    if (i + 1 == static_cast<int>(targetPosition.size())) arriveAtLastWaypoint();
    ++i;
}

void PediMove::arriveAtLastWaypoint() {
    if (object().hasTag("people")) {
        object().destroy();
        return;
    }
    cs::logDebug("last cube");
    if (auto* body = object().get<cs::RigidBody>()) body->setKinematic(true);
}
