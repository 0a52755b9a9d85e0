/*
 * Timed sequences for pausing and leaving a driving scene, plus a pair of functions that write and
 * read one saved control choice. The sequences keep only references and pointers to what the
 * caller passes, so the runtime and the scene objects must outlive the waits.
 */
#include "game/modes/DrivingModeSteps.h"

#include "game/core/SavedKeys.h"
#include "game/core/SceneSteps.h"
#include "platform/Ads.h"
#include "platform/Preferences.h"
#include "platform/Runtime.h"
#include "platform/Vehicle.h"

namespace driving {

void showLeavingBanners(cs::AdService& ads) {
    ads.showBanner(cs::BannerCorner::BottomLeft);
    ads.showBanner(cs::BannerCorner::TopLeft);
    ads.showBanner(cs::BannerCorner::TopRight);
}

cs::Sequence pauseBehindAd(cs::Runtime& runtime, cs::SceneObject* music, cs::SceneObject* adLoading,
                           cs::SceneObject* pausePanel) {
    co_await cs::waitSeconds(1.0);
    steps::setObjectVolume(music, 0.0f);
    runtime.ads().showInterstitial();
    // Nothing here waits for the interstitial to close: the panel swap comes a fixed 0.5 s after
    // the request, 1.5 s after the start.
    co_await cs::waitSeconds(0.5);
    steps::hide(adLoading);
    steps::show(pausePanel);
}

cs::Sequence leaveForMainMenu(cs::Runtime& runtime, cs::SceneObject* loadingPanel) {
    co_await cs::waitSeconds(1.0);
    steps::show(loadingPanel);
    co_await cs::waitSeconds(1.0);
    showLeavingBanners(runtime.ads());
    co_await cs::waitSeconds(2.0);
    runtime.loadScene("MainMenu");
}

void chooseControls(cs::Runtime& runtime, bool steeringWheel) {
    runtime.drivingControls().setControlType(steeringWheel ? cs::ControlType::SteeringWheel
                                                           : cs::ControlType::TouchButtons);
    // Saved as 1 for the wheel and 0 for the buttons; applySavedControls() takes any non-zero
    // value as the wheel.
    runtime.prefs().setInt(saved::kControl, steeringWheel ? 1 : 0);
}

void applySavedControls(cs::Runtime& runtime) {
    runtime.drivingControls().setControlType(runtime.prefs().getInt(saved::kControl) != 0
                                                 ? cs::ControlType::SteeringWheel
                                                 : cs::ControlType::TouchButtons);
}

}  // namespace driving
