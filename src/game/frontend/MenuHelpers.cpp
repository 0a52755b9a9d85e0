/*
 * Stateless helpers for label text, music lookup, scene loading and the stepped time behind slow
 * menu motion.
 */
#include "game/frontend/MenuHelpers.h"

#include <cmath>

#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"

namespace menu {

void setText(cs::Label* label, std::string text) {
    if (label) label->setText(std::move(text));
}

// Rounds down to a multiple of 0.05 s: 1.37 s gives 27.4 ticks, floored to 27, so 1.35 s.
double lastBackdropTick(double seconds) {
    return std::floor(seconds * kBackdropTicksPerSecond) / kBackdropTicksPerSecond;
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
