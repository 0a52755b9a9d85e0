#pragma once
// The pieces each area of the engine contributes to a run. Nothing adds
// itself: RegisterEngine.cpp puts them together, in order, in one place.
#include <memory>

namespace cs {

class Engine;
class EngineSystem;

namespace physics {
class BodyAttachment;
class PhysicsWorld;
struct BodyRec;
}  // namespace physics

// Systems (ads/AdServiceDriver.cpp, vehicle/VehicleBehaviour.cpp).
std::unique_ptr<EngineSystem> makeAdServiceDriver(Engine& engine);
std::unique_ptr<EngineSystem> makeDirectDriving();

// The raycast vehicle under a body that carries a car controller
// (vehicle/RaycastCar.cpp); nullptr for any other body.
std::unique_ptr<physics::BodyAttachment> attachRaycastCar(physics::PhysicsWorld& world, physics::BodyRec& body);

// Automation commands of the areas, added to the protocol's table.
void addAppCommands();      // app/AppAutomation.cpp: links
void addAdCommands();       // ads/AdAutomation.cpp: ads, reward
void addVehicleCommands();  // vehicle/VehicleAutomation.cpp: vehicle, drive, key
void addUiCommands();       // ui/UiSystem.cpp: tap, focus
void addWindowCommands();   // window/WindowSystem.cpp: screenshot

}  // namespace cs
