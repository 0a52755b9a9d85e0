#pragma once
// Null-safe steps that every screen and mode takes on its scene references.
// A reference the scene data left empty is a fault of that data: its step is
// skipped instead of crashing the game.
#include "platform/Audio.h"
#include "platform/Math.h"
#include "platform/Render.h"
#include "platform/SceneObject.h"

namespace steps {

inline void show(cs::SceneObject* object, bool visible = true) {
    if (object) object->setActive(visible);
}
inline void hide(cs::SceneObject* object) { show(object, false); }

inline void play(cs::AudioSource* source) {
    if (source) source->play();
}

inline void setVolume(cs::AudioSource* source, float volume) {
    if (source) source->setVolume(volume);
}

// The volume of the audio source on a scene object (the music object).
inline void setObjectVolume(cs::SceneObject* object, float volume) {
    if (object) setVolume(object->get<cs::AudioSource>(), volume);
}

// A hit hazard flashes between these two.
inline constexpr cs::Vec4 kFlashRed{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr cs::Vec4 kFlashWhite{1.0f, 1.0f, 1.0f, 1.0f};

// Sets the main colour of the object's own copy of its material.
inline void paint(cs::SceneObject* object, const cs::Vec4& colour) {
    if (!object) return;
    if (auto* renderer = object->get<cs::MeshRenderer>()) renderer->setColor(colour);
}

}  // namespace steps
