/*
 * Shows the model of the saved vehicle and turns the stand by the time passed between backdrop
 * ticks.
 */
#include "game/frontend/ModelTurntable.h"

#include "game/core/SavedKeys.h"
#include "game/frontend/MenuHelpers.h"
#include "platform/Fields.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"

void ModelTurntable::declare(cs::Fields& f) {
    f.field("degreesPerSecond", degreesPerSecond);
    f.field("models", models);
}

void ModelTurntable::start() {
    // Starting from the current tick keeps the first update from turning through all the time run
    // so far.
    turnedTo_ = menu::lastBackdropTick(runtime().time());
    if (models.empty()) return;
    int chosen = runtime().prefs().getInt(saved::kVehicle);
    if (chosen < 0 || chosen >= static_cast<int>(models.size())) {
        cs::logWarning("show stand: saved vehicle " + std::to_string(chosen) + " is not one of the " +
                       std::to_string(models.size()) + " vehicles; showing the first");
        chosen = 0;
    }
    for (std::size_t i = 0; i < models.size(); ++i) menu::show(models[i], static_cast<int>(i) == chosen);
}

// Turns in steps on the backdrop's ticks, at the same speed overall.
void ModelTurntable::update() {
    const double tick = menu::lastBackdropTick(runtime().time());
    if (tick <= turnedTo_) return;
    // At 30 degrees per second one tick of 0.05 s turns 1.5 degrees; a slow frame covers several
    // ticks in one turn.
    object().rotateAboutOwnAxis(cs::kWorldUp, degreesPerSecond * static_cast<float>(tick - turnedTo_));
    turnedTo_ = tick;
}
