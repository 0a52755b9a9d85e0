#pragma once
// A headless engine on the compact route scene (tests/data/route): 30 empty
// level roots except level 3, which holds two stop points, the slow-down
// marker, the finish, a coin, two cones, two barriers and the five zones
// with their sub-levels; two cars. Audio plays are recorded with their time.
#include <algorithm>
#include <string>
#include <vector>

#include "game/frontend/LevelController.h"
#include "game/frontend/MainMenuController.h"
#include "game/modes/route/GameManager1.h"
#include "game/modes/route/GamePlayNewP.h"
#include "game/modes/route/PlayerScript1.h"
#include "mission/MissionFixture.h"
#include "platform/Physics.h"
#include "platform/Render.h"
#include "platform/Ui.h"
#include "platform/Vehicle.h"

namespace route::test {

class RouteFixture : public cs::test::EngineFixture {
protected:
    void SetUp() override {
        // Class-wide values outlive scenes (and tests): start every test clean.
        GameManager1::Claimdouble = false;
        MainMenuController::rewardedvedioAd = false;
        LevelController::Mode2 = false;
        PlayerScript1::lvlindex = 0;
        startEngine("route");
        audio = mission::test::recordAudio(*engine);
        engine->ads().initialise();
        engine->drivingControls().setControlType(cs::ControlType::SteeringWheel);
    }

    // Opens "GamePlayNewP" at a level with a car and runs its first frame.
    void openLevel(int level, int vehicle = 0) {
        engine->prefs().setInt("CurrentLevelP", level);
        engine->prefs().setInt("vehicle", vehicle);
        openStored();
    }
    // Opens with whatever the store holds.
    void openStored() {
        load("GamePlayNewP");
        frames(1);
    }


    GameManager1& gm() const { return *GameManager1::Instance; }
    cs::SceneObject& car(int i = 0) const { return at("GameData/Vehicles/Car" + std::to_string(i)); }
    bool frozen(int i = 0) const { return car(i).get<cs::RigidBody>()->isKinematic(); }
    GamePlayNewP& rules(int i = 0) const { return *car(i).get<GamePlayNewP>(); }
    PlayerScript1& zones(int i = 0) const { return *car(i).get<PlayerScript1>(); }
    std::size_t playCount(const std::string& source) { return audio->plays[source].size(); }
    const std::vector<std::string>& adCalls() const { return engine->ads().calls(); }
    long adCount(const std::string& call) const { return std::count(adCalls().begin(), adCalls().end(), call); }
    std::string chanceText() const { return text("UI/Hud/Chance"); }
    std::string message() const { return text("UI/Hud/ToNext"); }

    // Level 3's objects, by name.
    static std::string item(const std::string& name) { return "GameData/Levels/L3/" + name; }
    // The car drives into (or out of) one of level 3's trigger volumes; both
    // of its components hear it, as they do from the physics.
    void enter(const std::string& name, int vehicle = 0) {
        cs::SceneObject& volume = at(item(name));
        rules(vehicle).onTriggerEnter(volume);
        zones(vehicle).onTriggerEnter(volume);
    }
    void leave(const std::string& name, int vehicle = 0) {
        cs::SceneObject& volume = at(item(name));
        rules(vehicle).onTriggerExit(volume);
        zones(vehicle).onTriggerExit(volume);
    }
    void hit(const std::string& name, int vehicle = 0) {
        cs::SceneObject& hazard = at(item(name));
        rules(vehicle).onCollisionEnter(hazard);
        zones(vehicle).onCollisionEnter(hazard);
    }
    cs::Vec4 colour(const std::string& name) const {
        return at(item(name)).get<cs::MeshRenderer>()->material().color;
    }
    bool passable(const std::string& name) const { return at(item(name)).get<cs::BoxCollider>()->isTrigger(); }

    mission::test::RecordingAudio* audio = nullptr;
};

}  // namespace route::test
