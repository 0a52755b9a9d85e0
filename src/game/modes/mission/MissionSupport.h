#pragma once
// Small null-safe helpers shared by the parking mission's components: a
// reference the scene left empty skips its step instead of failing.
#include "platform/Audio.h"
#include "platform/Physics.h"
#include "platform/SceneObject.h"
#include "platform/Sequence.h"

namespace mission {

inline void show(cs::SceneObject* object, bool visible = true) {
    if (object) object->setActive(visible);
}
inline void hide(cs::SceneObject* object) { show(object, false); }

inline void play(cs::AudioSource* source) {
    if (source) source->play();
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

// What every checkpoint does on its first passage: the marker and the extra
// indicator go, the label and the sound come.
inline void announceCheckpoint(cs::SceneObject* marker, cs::SceneObject* indicator,
                               cs::SceneObject* label, cs::AudioSource* sound) {
    hide(marker);
    hide(indicator);
    show(label);
    play(sound);
}

// The checkpoint label stays up for one second.
inline cs::Sequence hideAfterOneSecond(cs::SceneObject* label) {
    co_await cs::waitSeconds(1.0);
    hide(label);
}

}  // namespace mission
