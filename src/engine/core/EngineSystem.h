#pragma once
// A backend that takes part in the frame loop: input, physics, rendering,
// audio. Each hook runs on the main thread at a fixed point of the frame.
namespace cs {

class Engine;

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void sceneLoaded(Engine&) {}         // a new scene's objects exist and are awake
    virtual void sceneUnloading(Engine&) {}      // before the old scene's objects go
    virtual void frameBegin(Engine&) {}          // input and window events
    virtual void physicsStep(Engine&, float) {}  // after the components' fixed updates
    virtual void frameEnd(Engine&) {}            // after late updates: draw, mix
};

}  // namespace cs
