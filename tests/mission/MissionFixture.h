#pragma once
// A headless engine on the compact mission scene (tests/data/mission): one
// level with checkpoints, finish holder, parking spot and crash volume, 20
// start markers and two kinematic vehicles. Audio plays are recorded with
// the scaled time they happened at.
#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/modes/mission/GameManager.h"
#include "game/modes/mission/PlayerScript.h"
#include "game/props/nitroscript.h"
#include "platform/Audio.h"
#include "platform/Physics.h"
#include "platform/Render.h"
#include "platform/Ui.h"
#include "support/EngineFixture.h"

namespace mission::test {

class RecordingAudio final : public cs::AudioSystem {
public:
    void setMasterVolume(float v) override { master_ = v; }
    float masterVolume() const override { return master_; }
    void play(cs::AudioSource& s) override {
        plays[s.object().name()].push_back(cs::Runtime::current().time());
        playing_.insert(&s);
    }
    void stop(cs::AudioSource& s) override { playing_.erase(&s); }
    void refresh(cs::AudioSource&) override {}
    bool isPlaying(const cs::AudioSource& s) const override {
        return playing_.count(const_cast<cs::AudioSource*>(&s)) != 0;
    }
    void update(double) override {}

    std::map<std::string, std::vector<double>> plays;  // source object name -> times

private:
    float master_ = 1.0f;
    std::set<cs::AudioSource*> playing_;
};

// Puts a recorder in place of the engine's audio and returns it, still owned
// by the engine.
inline RecordingAudio* recordAudio(cs::Engine& engine) {
    auto recorder = std::make_unique<RecordingAudio>();
    RecordingAudio* const seen = recorder.get();
    engine.replaceAudio(std::move(recorder));
    return seen;
}

class MissionFixture : public cs::test::EngineFixture {
protected:
    void SetUp() override {
        // Class-wide flags outlive scenes (and tests): start every test clean.
        GameManager::failflag = false;
        GameManager::compflag = false;
        nitroscript::nitroispredded = false;
        startEngine(assetFolder());
        audio = recordAudio(*engine);
        engine->ads().initialise();
    }

    // The folder under tests/data the engine runs on.
    virtual std::string assetFolder() const { return "mission"; }

    // Opens "GamePlay" at a level with a vehicle and runs its first frame.
    void openLevel(int level, int vehicle = 0) {
        engine->prefs().setInt("CurrentLevel", level);
        engine->prefs().setInt("vehicle", vehicle);
        load("GamePlay");
        frames(1);
    }
    // Opens level 1 and waits until the countdown has released the vehicle.
    void openAndDrive(int vehicle = 0) {
        openLevel(1, vehicle);
        runUntil(4.1);
    }

    GameManager& gm() const { return *GameManager::Instance; }
    cs::SceneObject& car(int i = 0) const { return at("Vehicles/Car" + std::to_string(i)); }
    bool frozen(int i = 0) const { return car(i).get<cs::RigidBody>()->isKinematic(); }
    const std::vector<double>& plays(const std::string& source) { return audio->plays[source]; }
    std::size_t playCount(const std::string& source) { return plays(source).size(); }
    std::string skyName() const {
        const cs::Material* sky = engine->render().sky();
        return sky ? sky->name() : "";
    }
    long adCalls(const std::string& call) const {
        const auto& calls = engine->ads().calls();
        return std::count(calls.begin(), calls.end(), call);
    }

    // The vehicle drives into a tagged volume of level 1.
    void enter(const std::string& volumePath, int vehicle = 0) {
        car(vehicle).get<PlayerScript>()->onTriggerEnter(at(volumePath));
    }
    template <class Checkpoint>
    void pass(const std::string& checkpointPath, int vehicle = 0) {
        at(checkpointPath).get<Checkpoint>()->onTriggerEnter(car(vehicle));
    }
    void expectOn(const cs::SceneObject& object, const std::string& markerPath) const {
        const cs::SceneObject& marker = at(markerPath);
        EXPECT_NEAR(glm::distance(object.position(), marker.position()), 0.0f, 1e-3f) << "at " << markerPath;
        EXPECT_NEAR(std::abs(glm::dot(object.rotation(), marker.rotation())), 1.0f, 1e-4f) << "turned as " << markerPath;
    }

    RecordingAudio* audio = nullptr;
};

}  // namespace mission::test
