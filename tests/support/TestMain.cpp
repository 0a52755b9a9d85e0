// The test programs' entry point: the engine's and the game's component
// types are registered once, as the game does at start-up, before any test
// builds a scene.
#include <gtest/gtest.h>

#include "engine/RegisterEngine.h"
#include "game/RegisterGame.h"
#include "platform/ComponentRegistry.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    cs::ComponentRegistry& registry = cs::ComponentRegistry::process();
    cs::registerEngineComponents(registry);
    registerGameComponents(registry);
    return RUN_ALL_TESTS();
}
