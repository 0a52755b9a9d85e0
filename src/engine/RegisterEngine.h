#pragma once
// What the engine brings of its own. main.cpp, the tests and the benchmarks
// call these at start-up, next to the game's list (game/RegisterGame.h).
#include <memory>

namespace cs {

class ComponentRegistry;
class Engine;
class EngineSystem;

// The built-in component types: rendering, animation, physics, vehicle, UI
// and audio.
void registerEngineComponents(ComponentRegistry& registry);

// The systems every run needs, headless too, in the order their frame hooks
// run.
void installCoreSystems(Engine& engine);

// The window and its renderer for a windowed run (nullptr when no window
// opens).
std::unique_ptr<EngineSystem> createWindowBackend(Engine& engine);

// The automation commands the engine's areas add to the protocol.
void registerEngineCommands();

}  // namespace cs
