// Automation commands of the vehicle package: read the player car, and hold
// driving inputs as the controls would, or press keys as a player would.
#include <cmath>

#include "engine/EngineParts.h"
#include "engine/automation/Automation.h"
#include "engine/core/Engine.h"
#include "engine/vehicle/DesktopDriving.h"
#include "engine/vehicle/DrivingAccess.h"
#include "platform/SceneObject.h"
#include "platform/Vehicle.h"

namespace cs {

namespace {

using nlohmann::json;

// A missing key reads as 0, but a key that is present must hold a number, so an explicit null is
// refused. Both limits are inclusive. The message prints them as integers, so a fractional limit
// would be shown truncated.
float inputIn(const json& request, const char* key, float lo, float hi) {
    if (!request.contains(key)) return 0.0f;
    const json& v = request[key];
    if (!v.is_number())
        throw AutomationError(std::string("\"") + key + "\" must be a number");
    const double x = v.get<double>();
    // The finite test is needed because NaN fails both comparisons and would otherwise pass as in
    // range.
    if (!std::isfinite(x) || x < lo || x > hi)
        throw AutomationError(std::string("\"") + key + "\" must be between " + std::to_string(static_cast<int>(lo)) +
                              " and " + std::to_string(static_cast<int>(hi)));
    return static_cast<float>(x);
}

// Turns a null lookup into an error for the caller, so the handlers can use the reference without
// checking it.
CarController& requireCar(Engine& engine) {
    CarController* car = findActivePlayerCar(engine);
    if (!car) throw AutomationError("no active vehicle tagged \"Player\" with a CarController in scene '" + engine.sceneName() + "'");
    return *car;
}

// Speed is signed along the car's nose, so rolling backwards reads negative whatever the gear.
// Speed and wheel contacts date from the last physics step, and both are 0 while the car is not
// simulated.
void describeVehicle(Engine& engine, const json&, json& answer) {
    const CarController& car = requireCar(engine);
    answer["path"] = car.object().path();
    answer["speedKmh"] = car.speedKmh();
    answer["gear"] = car.gear() == Gear::Forward ? "forward" : "reverse";
    answer["engineTorque"] = car.engineTorque;
    answer["steer"] = car.input.steer;
    answer["steerAngle"] = car.steerAngle();
    answer["gas"] = car.input.gas;
    answer["brake"] = car.input.brake;
    answer["wheelsOnGround"] = car.wheelsOnGround();
}

void drive(Engine& engine, const json& request, json& answer) {
    DriveInput in;
    in.gas = inputIn(request, "gas", 0.0f, 1.0f);
    in.brake = inputIn(request, "brake", 0.0f, 1.0f);
    in.steer = inputIn(request, "steer", -1.0f, 1.0f);
    std::optional<Gear> gear;
    if (request.contains("gear")) {
        const json& g = request["gear"];
        // A gear that is not a string equals neither word and ends in the same error.
        if (g == "forward")
            gear = Gear::Forward;
        else if (g == "reverse")
            gear = Gear::Reverse;
        else
            throw AutomationError("\"gear\" must be \"forward\" or \"reverse\"");
    }
    // Only a gear change needs a car here. It comes before the hold is set, so when no car is
    // found the request fails without switching scripted driving on.
    if (gear) requireCar(engine).setGear(*gear);
    DrivingControlSettings& settings = engine.drivingControls();
    DrivingAccess::setScripted(settings, true);
    DrivingAccess::setScriptedInput(settings, in);
    answer["gas"] = in.gas;
    answer["brake"] = in.brake;
    answer["steer"] = in.steer;
}

// A key of the keyboard goes down or up, as the window reports a player's
// keys: the same shaping (steering ramp, reverse from a standstill) follows.
void key(Engine& engine, const json& request, json& answer) {
    // The type is tested first because converting a non-string would raise the JSON library's own
    // exception instead of an AutomationError.
    if (!request.contains("key") || !request["key"].is_string())
        throw AutomationError("\"key\" must name a key: Up, Down, Left, Right, W, S, A, D, Space or G");
    const std::string name = request["key"].get<std::string>();
    const auto which = DesktopDriving::keyNamed(name);
    if (!which) throw AutomationError("unknown key \"" + name + "\": Up, Down, Left, Right, W, S, A, D, Space or G");
    if (!request.contains("down") || !request["down"].is_boolean())
        throw AutomationError("\"down\" must be true or false");
    DesktopDriving* desktop = engine.system<DesktopDriving>();
    if (!desktop) throw AutomationError("this run has no keyboard driving");
    const bool down = request["down"].get<bool>();
    desktop->setKey(*which, down);
    // Named from the resolved key, not the request's text, as letters are accepted in either case.
    answer["key"] = std::string(DesktopDriving::nameOf(*which));
    answer["down"] = down;
}

}  // namespace

// "drive" stores pedal and steering values directly in the driving settings, while "key" goes
// through the desktop shaping and so reaches full lock gradually.
void addVehicleCommands() {
    registerAutomationCommand("vehicle", describeVehicle);
    registerAutomationCommand("drive", drive);
    registerAutomationCommand("key", key);
}

}  // namespace cs
