#pragma once
// The real scene "GamePlay" with one level open and the chosen car released
// on its start marker.
#include <cstdio>
#include <string>

#include "game/modes/mission/GameManager.h"
#include "platform/Preferences.h"
#include "platform/Ui.h"
#include "support/EngineFixture.h"

namespace levels::test {

class MissionLevels : public cs::test::EngineFixture {
protected:
    void open(int level, int vehicle = 0) {
        startEngine(cs::EngineOptions{});
        engine->prefs().setInt("CurrentLevel", level);
        engine->prefs().setInt("vehicle", vehicle);
        load("GamePlay");
        seconds(4.1);  // the countdown releases the car on its start marker
        char path[64];
        std::snprintf(path, sizeof path, "GameData/Vehicles/Vehicle%d", vehicle);
        car = engine->find(path);
        ASSERT_NE(car, nullptr);
        ASSERT_TRUE(car->activeInHierarchy());
    }
    GameManager& gm() { return *GameManager::Instance; }
    std::string tries() { return engine->find("TopHUD/TriesBox/Count")->get<cs::Label>()->text(); }
    bool shown(const char* path) {
        auto* o = engine->find(path);
        return o && o->activeInHierarchy();
    }
    std::string key(int level) { return "Lv" + std::to_string(level); }
    // What the game told the player about the last crash.
    std::string crashReason() const {
        const auto* line = engine->find("Panels/CrashReason/Text");
        return line ? line->get<cs::Label>()->text() : std::string();
    }

    cs::SceneObject* car = nullptr;
};

}  // namespace levels::test
