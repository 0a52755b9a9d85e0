// The engine's own parts, one line each. A new built-in component, system,
// body attachment or automation command is added here, or it does not exist.
#include "engine/RegisterEngine.h"

#include "engine/EngineParts.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/ui/UiSystem.h"
#include "engine/vehicle/DesktopDriving.h"
#include "engine/vehicle/SteeringWheel.h"
#include "engine/window/WindowSystem.h"
#include "platform/Animation.h"
#include "platform/Audio.h"
#include "platform/ComponentRegistry.h"
#include "platform/Physics.h"
#include "platform/Render.h"
#include "platform/Ui.h"
#include "platform/Vehicle.h"

namespace cs {

void registerEngineComponents(ComponentRegistry& registry) {
    registry.add<MeshRenderer>("MeshRenderer");
    registry.add<Camera>("Camera");
    registry.add<Light>("Light");
    registry.add<ParticleEffect>("ParticleEffect");
    registry.add<BlobShadow>("BlobShadow");
    registry.add<Animator>("Animator");
    registry.add<RigidBody>("RigidBody");
    registry.add<BoxCollider>("BoxCollider");
    registry.add<CarController>("CarController");
    registry.add<HoldButton>("HoldButton");
    registry.add<MobileDrivingControls>("MobileDrivingControls");
    registry.add<DrivingCamera>("DrivingCamera");
    registry.add<TopDownCamera>("TopDownCamera");
    registry.add<SteeringWheel>("SteeringWheel");
    registry.add<Canvas>("Canvas");
    registry.add<UiRect>("UiRect");
    registry.add<Image>("Image");
    registry.add<Label>("Label");
    registry.add<Button>("Button");
    registry.add<AudioSource>("AudioSource");
}

void installCoreSystems(Engine& engine) {
    // Each frame hook runs system by system in this order; replays and the
    // determinism test depend on it staying the same.
    engine.addSystem(makeAdServiceDriver(engine));
    engine.addSystem(std::make_unique<PhysicsSystem>(engine));
    engine.addSystem(std::make_unique<UiSystem>());
    engine.addSystem(std::make_unique<DesktopDriving>());
    engine.addSystem(makeDirectDriving());
}

std::unique_ptr<EngineSystem> createWindowBackend(Engine& engine) { return WindowSystem::open(engine); }

void registerEngineCommands() {
    addAppCommands();
    addAdCommands();
    addVehicleCommands();
    addUiCommands();
    addWindowCommands();
}

const std::vector<physics::AttachmentFactory>& physics::bodyAttachments() {
    static const std::vector<AttachmentFactory> attachments = {attachRaycastCar};
    return attachments;
}

}  // namespace cs
