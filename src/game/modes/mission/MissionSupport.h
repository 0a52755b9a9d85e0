#pragma once
// Small null-safe helpers shared by the parking mission's components: a
// reference the scene left empty skips its step instead of failing.
#include <vector>

#include "game/core/SceneSteps.h"
#include "platform/Physics.h"
#include "platform/SceneObject.h"

namespace mission {

using steps::hide;
using steps::play;
using steps::show;

// The entry of a per-level or per-vehicle array, or nullptr past its ends.
inline cs::SceneObject* entryAt(const std::vector<cs::SceneObject*>& list, int index) {
    if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
    return list[static_cast<std::size_t>(index)];
}

// Freezing takes a vehicle out of physics; releasing gives it back.
inline void setFrozen(cs::SceneObject* vehicle, bool frozen) {
    if (!vehicle) return;
    if (auto* body = vehicle->get<cs::RigidBody>()) body->setKinematic(frozen);
}

// Moves an object onto a marker: position first, then rotation.
inline void placeOn(cs::SceneObject* object, const cs::SceneObject* marker) {
    if (!object || !marker) return;
    object->setPosition(marker->position());
    object->setRotation(marker->rotation());
}

}  // namespace mission
