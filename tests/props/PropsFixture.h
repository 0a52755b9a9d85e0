#pragma once
// A headless engine on the props test scenes (tests/data/props): small
// scenes with walkers and platforms, driving aids with a parking controller
// and without one, camera helpers and mirrors, and the lights and effects.
#include <string>

#include "engine/core/Engine.h"
#include "game/frontend/LevelController.h"
#include "game/modes/mission/GameManager.h"
#include "game/props/nitroscript.h"
#include "platform/SceneObject.h"
#include "support/EngineFixture.h"

namespace props::test {

class PropsFixture : public cs::test::EngineFixture {
protected:
    void SetUp() override {
        // Class-wide values outlive scenes (and tests): start every test clean.
        nitroscript::nitroispredded = false;
        GameManager::failflag = false;
        GameManager::compflag = false;
        LevelController::Mode2 = false;
        startEngine("props");
    }
    void TearDown() override {
        nitroscript::nitroispredded = false;
        EngineFixture::TearDown();
    }

    // Loads a scene and runs its first frame.
    void open(const std::string& scene) {
        load(scene);
        openedAt_ = engine->time();
        frames(1);
    }
    // Scaled seconds since the scene opened.
    double sinceOpen() const { return engine->time() - openedAt_; }
    // Runs frames until t scaled seconds have passed since the scene opened.
    void reachSinceOpen(double t) {
        while (sinceOpen() < t - 1e-6) engine->runFrame();
    }

    cs::SceneObject& at(const std::string& path) const {
        cs::SceneObject* o = engine->find(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    bool exists(const std::string& path) const { return engine->find(path) != nullptr; }
    bool shown(const std::string& path) const { return at(path).activeSelf(); }
    template <class C>
    C& component(const std::string& path) const {
        C* c = at(path).get<C>();
        EXPECT_NE(c, nullptr) << path;
        return *c;
    }
    // The angle between two orientations, in degrees.
    static float degreesBetween(const cs::Quat& a, const cs::Quat& b) {
        return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(a, b)))));
    }

private:
    double openedAt_ = 0.0;
};

}  // namespace props::test
