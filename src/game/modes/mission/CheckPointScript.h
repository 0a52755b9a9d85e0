#pragma once
// Holds a level's three checkpoint restart points (position and rotation of
// each entry) and makes itself reachable to the mission controller.
#include <vector>

#include "platform/Component.h"

class CheckPointScript : public cs::Component {
public:
    static CheckPointScript* CheckPointScriptobject;  // the registered holder

    void declare(cs::Fields& f) override;
    void awake() override;
    void onDestroy() override;

    // Entry 0 for the first checkpoint, 1 for the second, 2 for the third.
    std::vector<cs::SceneObject*> AllCheckpoints;
};
