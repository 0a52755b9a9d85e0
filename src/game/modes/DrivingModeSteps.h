#pragma once
// What the parking mission and the route mode do alike: the pause behind an
// interstitial, the way home, the banners on the way out and the player's
// choice of on-screen controls.
#include "platform/Sequence.h"

namespace cs {
class AdService;
class Runtime;
class SceneObject;
}  // namespace cs

namespace driving {

// The banners a driving mode puts up before it leaves for another screen:
// bottom-left, then top-left, then top-right.
void showLeavingBanners(cs::AdService& ads);

// After a pause press: a second later the music goes silent and an
// interstitial is asked for; half a second after that the pause panel
// takes the place of the ad-loading overlay.
cs::Sequence pauseBehindAd(cs::Runtime& runtime, cs::SceneObject* music, cs::SceneObject* adLoading,
                           cs::SceneObject* pausePanel);

// After a home press: the loading overlay at 1 s, the banners at 2 s and
// the main menu at 4 s.
cs::Sequence leaveForMainMenu(cs::Runtime& runtime, cs::SceneObject* loadingPanel);

// Sets the on-screen controls to the steering wheel or the touch buttons and
// saves that as the player's choice ("control").
void chooseControls(cs::Runtime& runtime, bool steeringWheel);

// Applies the saved choice, as a driving scene does when it opens.
void applySavedControls(cs::Runtime& runtime);

}  // namespace driving
