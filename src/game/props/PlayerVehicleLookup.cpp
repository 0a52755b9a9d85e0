/*
 * Picks the controller by LevelController::Mode2 and returns its current vehicle, or null with a
 * warning when that controller has no instance. Nothing is cached, so each call sees the state of
 * that moment.
 */
#include "game/props/PlayerVehicleLookup.h"

#include <string>

#include "game/frontend/LevelController.h"
#include "game/modes/mission/GameManager.h"
#include "game/modes/route/GameManager1.h"
#include "platform/Log.h"

namespace props {

cs::SceneObject* PlayerVehicleLookup::ofActiveMode() {
    if (!LevelController::Mode2) return ofParkingMode();
    if (const GameManager1* route = GameManager1::Instance) return route->currentVehicleObject();
    reportMissing("route controller GameManager1");
    return nullptr;
}

cs::SceneObject* PlayerVehicleLookup::ofParkingMode() {
    if (const GameManager* parking = GameManager::Instance) return parking->currentVehicleObject();
    reportMissing("parking controller GameManager");
    return nullptr;
}

// One flag covers both controllers, so after the first warning this lookup stays quiet about
// either, however often it is asked.
void PlayerVehicleLookup::reportMissing(std::string_view controller) {
    if (reported_) return;
    reported_ = true;
    cs::logWarning(std::string(who_) + ": this scene has no " + std::string(controller) +
                   ", so there is no player vehicle to act on");
}

}  // namespace props
