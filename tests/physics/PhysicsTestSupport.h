#pragma once
// Helpers shared by the physics and vehicle tests: an engine on the test
// scenes and a component that writes down what it hears.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/RegisterEngine.h"
#include "engine/core/Engine.h"
#include "platform/Component.h"
#include "platform/ComponentRegistry.h"
#include "platform/Physics.h"
#include "platform/SceneObject.h"
#include "platform/Vehicle.h"
#include "support/EngineFixture.h"

namespace physics_test {

// Records "enter Other", "exit Other" and "hit Other" in order.
class EventLog : public cs::Component {
public:
    void onTriggerEnter(cs::SceneObject& other) override { events.push_back("enter " + other.name()); }
    void onTriggerExit(cs::SceneObject& other) override { events.push_back("exit " + other.name()); }
    void onCollisionEnter(cs::SceneObject& other) override { events.push_back("hit " + other.name()); }
    int count(const std::string& event) const {
        int n = 0;
        for (const auto& e : events) n += e == event;
        return n;
    }
    std::vector<std::string> events;
};

// An engine on a scene of tests/data/physics.
inline std::unique_ptr<cs::Engine> startScene(const char* scene) {
    cs::ComponentRegistry::process().add<EventLog>("EventLog");  // the test scenes name it
    auto engine = cs::test::makeEngine(cs::test::headlessOptions(cs::test::testData("physics")));
    const std::string error = engine->loadSceneNow(scene);
    EXPECT_EQ(error, "") << scene;
    return engine;
}

using cs::test::runSeconds;

inline cs::SceneObject& object(cs::Engine& engine, const char* path) { return cs::test::objectAt(engine, path); }

inline EventLog& logOf(cs::Engine& engine, const char* path) { return *object(engine, path).get<EventLog>(); }

}  // namespace physics_test
