#pragma once
// The game's component types, handed to the registry at start-up.
namespace cs {
class ComponentRegistry;
}

void registerGameComponents(cs::ComponentRegistry& registry);
