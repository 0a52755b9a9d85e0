#pragma once
// Small null-safe steps the menu screens share: a missing scene reference
// is a fault of the scene data and is skipped, never a crash.
#include <string>
#include <string_view>

#include "game/core/SceneSteps.h"

namespace cs {
class Label;
class Runtime;
}  // namespace cs

namespace menu {

using steps::play;
using steps::setObjectVolume;
using steps::setVolume;
using steps::show;

void setText(cs::Label* label, std::string text);
// The music object of the run, looked up by its tag.
cs::SceneObject* findMusic(const cs::Runtime& runtime);
// Loads a scene when it exists; otherwise logs why the screen stays. Returns
// whether the load was requested.
bool loadIfPresent(cs::Runtime& runtime, std::string_view scene, std::string_view from);

// How often the slow motions behind a menu (the turntable, the sky) move on.
// Between their shared ticks nothing on screen changes and the window is
// not drawn again; at these speeds a twentieth of a second is not seen.
inline constexpr double kBackdropTicksPerSecond = 20.0;
// The time of the last backdrop tick at or before seconds.
double lastBackdropTick(double seconds);

}  // namespace menu
