#pragma once
// A headless engine on the compact mode-two scene (tests/data/modetwo): level
// 1 holds the bay's four cubes, four hurdles, an obstacle, an untagged wall
// and three chained checkpoints; the other levels are empty. Even levels
// drive Car0, odd ones Car1. Audio plays are recorded with their time.
#include <string>

#include "game/modes/modetwo/ModeTwoController.h"
#include "game/modes/modetwo/playermodetwoscript.h"
#include "mission/MissionFixture.h"
#include "platform/Physics.h"
#include "platform/Render.h"
#include "platform/Ui.h"
#include "support/EngineFixture.h"

namespace modetwo::test {

class ModeTwoFixture : public cs::test::EngineFixture {
protected:
    void SetUp() override {
        // Class-wide values outlive scenes (and tests): start every test clean.
        ModeTwoController::failflag = false;
        ModeTwoController::compflag = false;
        playermodetwoscript::countercollision = playermodetwoscript::kChances;
        startEngine("modetwo");
        audio = mission::test::recordAudio(*engine);
        engine->ads().initialise();
    }

    // Opens "ModeTwo" at a level and runs its first frame.
    void openLevel(int level = 1) {
        engine->prefs().setInt("ModeTwoLevel", level);
        load("ModeTwo");
        frames(1);
    }

    ModeTwoController& controller() const {
        return *static_cast<ModeTwoController*>(engine->findComponent("ModeTwoController"));
    }
    cs::SceneObject& car(int i) const { return at("GameData/Vehicles/Car" + std::to_string(i)); }
    // The vehicle of level 1.
    cs::SceneObject& player() const { return car(1); }
    playermodetwoscript& checks() const { return *player().get<playermodetwoscript>(); }
    bool frozen() const { return player().get<cs::RigidBody>()->isKinematic(); }
    cs::SceneObject& levelObject(const std::string& name) const { return at("GameData/Levels/L1/" + name); }
    float musicVolume() const { return volume("Music"); }
    std::size_t playCount(const std::string& source) { return audio->plays[source].size(); }
    const std::vector<double>& plays(const std::string& source) { return audio->plays[source]; }

    // The vehicle of level 1 meets a level object.
    void touch(const std::string& name) { checks().onTriggerEnter(levelObject(name)); }
    void bump(const std::string& name) { checks().onCollisionEnter(levelObject(name)); }

    mission::test::RecordingAudio* audio = nullptr;
};

}  // namespace modetwo::test
