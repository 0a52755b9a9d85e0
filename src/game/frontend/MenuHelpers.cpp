#include "game/frontend/MenuHelpers.h"

#include "platform/Audio.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"

namespace menu {

void show(cs::SceneObject* object, bool visible) {
    if (object) object->setActive(visible);
}

void setText(cs::Label* label, std::string text) {
    if (label) label->setText(std::move(text));
}

void play(cs::AudioSource* source) {
    if (source) source->play();
}

void setVolume(cs::AudioSource* source, float volume) {
    if (source) source->setVolume(volume);
}

void setObjectVolume(cs::SceneObject* object, float volume) {
    if (object) setVolume(object->get<cs::AudioSource>(), volume);
}

cs::SceneObject* findMusic(const cs::Runtime& runtime) { return runtime.findWithTag("bgmusic"); }

bool loadIfPresent(cs::Runtime& runtime, std::string_view scene, std::string_view from) {
    if (!runtime.sceneExists(scene)) {
        cs::logWarning(std::string(from) + ": scene '" + std::string(scene) + "' is not in this build; staying on '" +
                       runtime.sceneName() + "'");
        return false;
    }
    runtime.loadScene(scene);
    return true;
}

}  // namespace menu
