#pragma once
// The route car's zones, finish, coins and failure: a level zone offers its
// sub-level through the start panel, the completion trigger ends the level
// and records it, each coin pays 50, and the third hit on a "Fail" hazard
// fails the level.
#include <vector>

#include "platform/Component.h"

namespace cs {
class SceneObject;
}
class RunResult;

class PlayerScript1 : public cs::Component {
public:
    static constexpr int kCoinCash = 50;
    static constexpr int kChances = 3;  // the third "Fail" hit ends the route
    static constexpr int kZones = 5;  // "level1" ... "level5"

    // Class-wide: they keep their values across scene loads.
    static inline PlayerScript1* Instance = nullptr;  // the live zone handler
    static inline int lvlindex = 0;                   // the zone the car is in, 0 outside every zone

    void declare(cs::Fields& f) override;
    void awake() override;
    void start() override;
    void onDestroy() override;
    void onTriggerEnter(cs::SceneObject& other) override;
    void onTriggerExit(cs::SceneObject& other) override;
    void onCollisionEnter(cs::SceneObject& other) override;

    // Starts the sub-level of the zone the car is in (through the start button).
    void LevelStart();

    cs::SceneObject* particleeffect = nullptr;
    std::vector<cs::SceneObject*> Levels;       // sub-level roots; entry n-1 is zone n's
    std::vector<cs::SceneObject*> LevelEffect;  // zone markers
    cs::SceneObject* StartPanel = nullptr;
    cs::SceneObject* CompletePanel = nullptr;
    cs::SceneObject* FailPanel = nullptr;
    cs::SceneObject* drivecanvas = nullptr;
    cs::SceneObject* Car = nullptr;  // the active car, found on the first frame
    std::vector<cs::SceneObject*> Pos;
    int chance = 3;
    RunResult* resultcard = nullptr;  // the completion panel's stars, time and cash

    // Cash the coins of this run have paid so far.
    int coinCash() const { return coinCash_; }

private:
    static int zoneNumber(const cs::SceneObject& other);
    void enterZone(int zone);
    void finishLevel();
    void collectCoin(cs::SceneObject& coin);
    void stopCar();

    int coinCash_ = 0;
};
