#pragma once
// How the driving aids and view helpers find the player's vehicle: through
// the live controller of the mode being played. While the route mode is the
// active play mode that is the route controller, otherwise the parking one.
// A scene without the controller it needs has no vehicle for them; that is
// logged once per component so a badly made level is easy to spot.
#include <string_view>

namespace cs {
class SceneObject;
}  // namespace cs

namespace props {

class PlayerVehicleLookup {
public:
    explicit PlayerVehicleLookup(std::string_view who) : who_(who) {}

    // The vehicle of the mode being played (route or parking).
    cs::SceneObject* ofActiveMode();
    // The vehicle of the parking controller only.
    cs::SceneObject* ofParkingMode();

private:
    void reportMissing(std::string_view controller);
    std::string_view who_;
    bool reported_ = false;
};

}  // namespace props
