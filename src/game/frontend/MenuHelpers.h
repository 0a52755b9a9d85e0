#pragma once
// Small null-safe steps the menu screens share: a missing scene reference
// is a fault of the scene data and is skipped, never a crash.
#include <string>
#include <string_view>

namespace cs {
class AudioSource;
class Label;
class Runtime;
class SceneObject;
}  // namespace cs

namespace menu {

void show(cs::SceneObject* object, bool visible);
void setText(cs::Label* label, std::string text);
void play(cs::AudioSource* source);
void setVolume(cs::AudioSource* source, float volume);
// The volume of the audio source on a scene object (the music object).
void setObjectVolume(cs::SceneObject* object, float volume);
// The music object of the run, looked up by its tag.
cs::SceneObject* findMusic(const cs::Runtime& runtime);
// Loads a scene when it exists; otherwise logs why the screen stays. Returns
// whether the load was requested.
bool loadIfPresent(cs::Runtime& runtime, std::string_view scene, std::string_view from);

}  // namespace menu
